#include "platform/atomicfile.h"

#include <QFileInfo>

namespace atomicfile {

namespace {

FailureInjector& injector()
{
    static FailureInjector instance;
    return instance;
}

bool injectedFailure(const QString& path)
{
    return injector() && injector()(path);
}

}  // namespace

void setFailureInjector(FailureInjector injector_)
{
    injector() = std::move(injector_);
}

Writer::Writer(const QString& path) : path_(path) {}

// QSaveFile's destructor removes the temporary file when commit() never ran.
Writer::~Writer() = default;

bool Writer::open()
{
    file_ = std::make_unique<QSaveFile>(path_);
    // Never fall back to writing the target in place: a half-written file must not replace a good one.
    file_->setDirectWriteFallback(false);
    // Only regular files are replaced: renaming over a folder, a device or a pipe would destroy it.
    const QFileInfo target(path_);
    if (target.isDir()) {
        error_ = QStringLiteral("%1 is a folder").arg(path_);
        failed_ = true;
        return false;
    }
    if (target.exists() && !target.isFile()) {
        error_ = QStringLiteral("%1 is not a regular file").arg(path_);
        failed_ = true;
        return false;
    }
    if (!file_->open(QIODevice::WriteOnly)) {
        error_ = file_->errorString();
        failed_ = true;
        return false;
    }
    failed_ = false;
    error_.clear();
    return true;
}

bool Writer::write(const QByteArray& data)
{
    return write(data.constData(), data.size());
}

bool Writer::write(const char* data, qint64 size)
{
    if (failed_ || !file_ || !file_->isOpen()) {
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 is not open for writing").arg(path_);
        failed_ = true;
        return false;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file_->write(data + done, size - done);
        if (n <= 0) {
            error_ = file_->errorString();
            failed_ = true;
            file_->cancelWriting();
            return false;
        }
        done += n;
    }
    return true;
}

bool Writer::commit()
{
    if (!file_ || failed_ || !file_->isOpen()) {
        if (file_)
            file_->cancelWriting();
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 is not open for writing").arg(path_);
        failed_ = true;
        return false;
    }
    if (injectedFailure(path_)) {
        file_->cancelWriting();
        file_->commit();  // discards the temporary file
        error_ = QStringLiteral("Cannot write %1: injected write failure").arg(path_);
        failed_ = true;
        return false;
    }
    // QSaveFile renames the temporary file even when the last buffered bytes could not be written (a full
    // disk, a file size limit): flush them first and give up on any error.
    if (!file_->flush()) {
        error_ = file_->errorString();
        if (error_.isEmpty())
            error_ = QStringLiteral("Cannot write %1").arg(path_);
        file_->cancelWriting();
        file_->commit();  // discards the temporary file
        failed_ = true;
        return false;
    }
    if (!file_->commit()) {
        error_ = file_->errorString();
        if (error_.isEmpty())
            error_ = QStringLiteral("Cannot write %1").arg(path_);
        failed_ = true;
        return false;
    }
    return true;
}

QString Writer::errorString() const
{
    return error_;
}

bool write(const QString& path, const QByteArray& data, QString* error)
{
    Writer writer(path);
    const bool ok = writer.open() && writer.write(data) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

}  // namespace atomicfile
