#include "viewer/eventdata/readdatafile.h"

#include <QFile>
#include <QLoggingCategory>

#include "platform/textcodec.h"
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/eventdata/rawfile.h"

Q_LOGGING_CATEGORY(lcEventData, "tellurix.viewer.eventdata")

namespace graph {

namespace {

// The file's bytes: mapped when the system allows it, else read whole.
class FileBytes {
public:
    bool open(const QString& name)
    {
        file_.setFileName(name);
        if (!file_.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = file_.size();
        if (size == 0)
            return true;
        if (uchar* p = file_.map(0, size)) {
            bytes_ = {p, std::size_t(size)};
            return true;
        }
        copy_ = file_.readAll();
        if (copy_.size() != size)
            return false;
        bytes_ = {reinterpret_cast<const std::uint8_t*>(copy_.constData()), std::size_t(copy_.size())};
        return true;
    }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    QString errorString() const { return file_.errorString(); }

private:
    QFile file_;
    QByteArray copy_;
    std::span<const std::uint8_t> bytes_;
};

ReadResult failure(const vb::Error& e, bool reported)
{
    ReadResult r;
    r.outcome = ReadOutcome::failed;
    r.reported = reported;
    r.errorNumber = e.number();
    r.errorText = e.description();
    return r;
}

}  // namespace

int keepChannelGroup(int currentGroup)
{
    return currentGroup;
}

ReadResult readDatafile(const QString& fileName, const ChannelGroupChooser& chooseGroup)
{
    FileBytes file;
    if (!file.open(fileName)) {
        qCWarning(lcEventData) << "cannot read" << fileName << file.errorString();
        return failure(vb::Error(vb::errFileNotFound), false);
    }
    const auto bytes = file.bytes();
    const QByteArray header(reinterpret_cast<const char*>(bytes.data()), qsizetype(std::min<std::size_t>(8, bytes.size())));
    const char modelDigit = header.size() > 4 ? header[4] : '\0';

    if (modelDigit == '5' || modelDigit == '6') {
        const int kind = modelDigit - '0';
        int group = 1;
        if (kind == 6) {
            group = chooseGroup ? chooseGroup(eventData.channelGroup) : eventData.channelGroup;
            if (group != 1 && group != 2)
                group = eventData.channelGroup;
            ui::setBusy(true);
        }
        try {
            ParsedRaw raw = parseRawFile(bytes, kind, group, fileName, eventData);
            commitEvent(raw.header, std::move(raw.samples), kind);
            ReadResult r;
            r.outcome = ReadOutcome::loaded;
            return r;
        } catch (const NoSuchRegistrationLength& e) {
            ui::message(e.description());
            return failure(e, true);
        } catch (const vb::Error& e) {
            // Reported by the loader as "file corrupt".
            qCInfo(lcEventData) << "raw file" << fileName << "refused:" << e.number() << e.description();
            return failure(e, false);
        } catch (const std::bad_alloc&) {
            return failure(vb::Error(vb::errOutOfMemory), false);
        }
    }

    if (header == "TELLURIX") {
        try {
            ParsedEvent ev = parseTellurixFile(bytes, eventData);
            commitEvent(ev.header, std::move(ev.samples), fileTellurix);
            ReadResult r;
            r.outcome = ReadOutcome::loaded;
            r.userInfo = std::move(ev.userInfo);
            return r;
        } catch (const vb::Error& e) {
            ui::message(QStringLiteral("readdatafile %1\r\n%2").arg(e.number()).arg(e.description()));
            return failure(e, true);
        } catch (const std::bad_alloc&) {
            const vb::Error e(vb::errOutOfMemory);
            ui::message(QStringLiteral("readdatafile %1\r\n%2").arg(e.number()).arg(e.description()));
            return failure(e, true);
        }
    }

    ReadResult r;
    r.outcome = ReadOutcome::refused;
    if (header.startsWith("fLaC"))
        return r;  // recognised, but this program does not load it
    QByteArray shown = header;
    shown.replace('\0', "");
    ui::message(QStringLiteral("bad filetype: ") + textcodec::fromCp1252(shown));
    r.reported = true;
    return r;
}

}  // namespace graph
