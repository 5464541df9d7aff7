#include "comm/instruments/shared_language_muck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/nultext.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace shared_language_muck {

namespace {

// The lookup buffer held 500 characters including its terminating NUL.
constexpr int kBufferSize = 500;

QString languageFilePath_;

std::vector<LanguageAware*>& windows()
{
    static std::vector<LanguageAware*> list;
    return list;
}

// The parsed language file. Re-read whenever the path, size or time stamp changes, so an edited file counts at
// the next lookup as it would with the profile function, without parsing the file for every caption.
struct Cache {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    bool exists = false;
    profile::ProfileIndex text;
};

const profile::ProfileIndex* currentText()
{
    static Cache cache;
    const QFileInfo info(languageFilePath_);
    const bool exists = !languageFilePath_.isEmpty() && info.isFile();
    if (cache.path != languageFilePath_ || cache.exists != exists ||
        (exists && (cache.size != info.size() || cache.modified != info.lastModified()))) {
        cache.path = languageFilePath_;
        cache.exists = exists;
        cache.size = exists ? info.size() : -1;
        cache.modified = exists ? info.lastModified() : QDateTime();
        cache.text = profile::ProfileIndex();
        if (exists) {
            QFile file(languageFilePath_);
            if (file.open(QIODevice::ReadOnly))
                cache.text = profile::ProfileIndex(profile::ProfileText::fromBytes(file.readAll()));
            else
                cache.exists = false;
        }
    }
    return cache.exists ? &cache.text : nullptr;
}

// The open test of the switch. On Linux a folder opens for reading, so test for a regular file first.
bool canOpenForReading(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

}  // namespace

const QString& languageFilePath()
{
    return languageFilePath_;
}

QString englishFilePath()
{
    return paths::languageFolder() + QStringLiteral("/english.txt");
}

bool cut_at_nul(QString& text)
{
    return nultext::cutAtNul(text);
}

QString get_language_text(const QString& section, const QString& key, const QString& defaultText)
{
    QString buffer = defaultText;
    if (const profile::ProfileIndex* text = currentText())
        buffer = text->value(section, key, defaultText);
    // What the fixed buffer held: the value up to an embedded NUL, and never more than 499 characters.
    cut_at_nul(buffer);
    if (buffer.size() > kBufferSize - 1)
        buffer.truncate(kBufferSize - 1);
    return buffer;
}

bool change_language(const QString& path)
{
    languageFilePath_ = path;
    bool result = true;
    if (!canOpenForReading(path)) {
        result = false;
        languageFilePath_ = englishFilePath();
    }
    // A window's load_language may create or close windows: walk a snapshot and skip those gone meanwhile.
    const std::vector<LanguageAware*> snapshot = windows();
    for (LanguageAware* window : snapshot) {
        const auto& live = windows();
        if (std::find(live.begin(), live.end(), window) == live.end())
            continue;
        window->load_language();
        if (auto* widget = dynamic_cast<QWidget*>(window))
            widget->update();
    }
    return result;
}

LanguageAware::LanguageAware()
{
    windows().push_back(this);
}

LanguageAware::~LanguageAware()
{
    auto& list = windows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace shared_language_muck
