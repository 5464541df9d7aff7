#pragma once
// Every file the programs write lands through here: a temporary file in the same folder, flushed, then renamed
// over the target. On any failure nothing new is left on disk and the old file (if any) is untouched.
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace atomicfile {

bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

// Streaming form for large files. Nothing is visible at `path` until commit() succeeds; a writer destroyed
// without commit() discards its temporary file.
class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer();
    bool open();
    bool write(const QByteArray& data);
    bool write(const char* data, qint64 size);
    bool commit();
    QString errorString() const;

private:
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    QString error_;
    bool failed_ = false;
};

// Tests inject write failures here: the injector gets the target path and returns true to make the write fail.
using FailureInjector = std::function<bool(const QString& path)>;
void setFailureInjector(FailureInjector injector);

}  // namespace atomicfile
