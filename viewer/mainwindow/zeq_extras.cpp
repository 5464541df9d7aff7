// The main window's ways of taking the event out of the viewer: a channel to the clipboard or to the sound
// device (Extra menu), the strips or the window as bitmap pictures (File menu), and the debug dumps.
#include "viewer/mainwindow/zeq.h"

#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "platform/regionalnumbers.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/rawtextdump.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/sampletexts.h"
#include "viewer/mainwindow/savewave.h"
#include "viewer/mainwindow/select_play_channel.h"
#include "viewer/mainwindow/soundbuffer.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/zeq_.h"
#include "platform/screenmetrics.h"
#include "viewer/settings/dialogs/windowimage.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QBuffer>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Names its file and section in the call, so it needs no section to be selected beforehand. The
// names are plain Latin-1 literals.
QString languageText(const char* section, const char* key)
{
    return ini::languageTextFrom(ini::state().languageFilePath, QString::fromLatin1(section), QString::fromLatin1(key));
}

// Pictures are BMP files whatever the name's suffix, encoded in memory and written whole.
bool saveBitmap(const QImage& picture, const QString& file, QString* error)
{
    // A picture that could not be created arrives here as a null image, so callers pass theirs on
    // untested. Each failure found here sets the reason that the caller shows.
    if (picture.isNull()) {
        *error = QStringLiteral("the picture could not be made");
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) {
        *error = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return atomicfile::write(file, bytes, error);
}

void reportPictureNotSaved(const QString& file, const QString& reason)
{
    ui::message(languageText("zeq", "pictureNotSaved") + QStringLiteral("\r\n") + file + QStringLiteral("\r\n") +
                reason);
}

}  // namespace

void zeq::ch0_Click()
{
    copyChannelToClipboard(0);
}

void zeq::ch1_Click()
{
    copyChannelToClipboard(1);
}

void zeq::ch2_Click()
{
    copyChannelToClipboard(2);
}

void zeq::ch3_Click()
{
    copyChannelToClipboard(3);
}

// Puts one channel's samples on the clipboard as text, with numbers in the regional form.
void zeq::copyChannelToClipboard(int channel)
{
    const ui::BusyPointer busy;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared before the checks, so the clipboard is left empty when no data is loaded or the user
    // declines.
    clipboard->clear();
    if (channel < 0 || channel > 3 || !eventData.dataLoaded)
        return;
    // Exactly 20000 samples are still copied without asking; the question starts at 20001.
    if (eventData.nSamplesPerChannel > 20000 &&
        ui::ask(QStringLiteral("This operation might be slow. Do you want to continue?"),
                QStringLiteral("Continue?")) != ui::Answer::Yes)
        return;
    clipboard->setText(sampleTexts::channelText(eventData.channel(channel), vb::RegionalNumbers()));
}

void zeq::mPlay_Click()
{
    if (!eventData.dataLoaded)
        return;
    const OptionSettings& store = options_::settings();
    int count = 0, channel = 0;
    // Counting down leaves the lowest active channel in channel. With channels 1 and 3 on, it ends
    // at 1 with a count of 2, and the dialog decides; with one channel on, that one is played
    // without asking.
    for (int ch = 3; ch >= 0; --ch)
        if (store.channelOnValue(ch) == 1) {
            channel = ch;
            ++count;
        }
    if (count == 0)
        return;
    if (count > 1) {
        select_play_channel& dialog = Form<select_play_channel>::get();
        dialog.exec();
        if (dialog.accepted != 1)
            return;
        // The dialog's choice is used directly as an index into the event's channels, so it has to
        // count from 0 as channel does.
        channel = dialog.playChannel;
    }

    // A sound that cannot be played is told once, with its reason; the window stays usable.
    const auto cannotPlay = [](const QString& reason) {
        ui::message(languageText("play", "noSound") + QStringLiteral("\r\n") + reason);
    };
    // The channel's largest absolute value goes along with its samples, taken from both the
    // maximum and the minimum because the largest swing may be negative.
    const std::vector<std::int16_t> buffer = playback::soundSamples(
        eventData.channel(channel), double(Global::maxAbs(eventData.chMax[channel], eventData.chMin[channel])));
    const QString file = paths::programFile(QStringLiteral("tmp.wav"));
    const auto rate = vb::clng(eventData.frq);
    QString error;
    // The file is written before anything is played. If the sample rate gives no whole number,
    // saveWave is not called and error stays empty, so the message below is built from the rate.
    if (!rate || !saveWave::saveWave(buffer, *rate, file, &error)) {
        cannotPlay(rate ? error : QStringLiteral("the sample rate %1 Hz is not playable").arg(eventData.frq));
        return;
    }
    const sound::Outcome outcome = sound::playSound(file);
    if (!outcome.started)
        cannotPlay(outcome.reason);
}

void zeq::mSavePicture_Click()
{
    saveGraphPicture(false);
}

void zeq::mSavePictureZoomed_Click()
{
    saveGraphPicture(true);
}

QImage zeq::zoomedPicture()
{
    // bildAttSpara: as wide as the strip area, as high as the strips, the channel band and the user information.
    QImage bildAttSpara(Win->width(), Win->height() + channelTxtBg->height() + userInfo->height(),
                        QImage::Format_RGB32);
    // A size of zero or a lack of memory gives a null image, on which nothing can be painted. It
    // is returned as it is, and saveBitmap turns it into a message.
    if (bildAttSpara.isNull())
        return bildAttSpara;
    // A new QImage has undefined contents, so parts that the window image does not cover would
    // show random pixels.
    bildAttSpara.fill(palette().color(QPalette::Window));
    // A negative offset moves the window image up until the top of sampleText meets the top of the
    // picture. Where both scales are equal, a label at 40 gives -40; otherwise the position is
    // converted from one scale to the other.
    const int y = -int(std::nearbyint(double(sampleText->y()) * twips::perPixel / screenmetrics::twipsPerPixelY()));
    QPainter painter(&bildAttSpara);
    Global::copyWindowImage(painter, *centralWidget(), 0, y);
    return bildAttSpara;
}

// The zoomed form writes one picture of the window under the chosen name; the other writes one
// file for each active channel.
void zeq::saveGraphPicture(bool zoomed)
{
    const QString folder = ini::iniReadFrom(mainGlobals.mainIniPath, QStringLiteral("general"),
                                            QStringLiteral("pictureDir"), paths::programFolder() + QLatin1Char('/'));
    QString F = ui::getSaveFileName(QStringLiteral("Save graph data as bitmap file"), folder + QStringLiteral("*.bmp"),
                                    QStringLiteral("Bitmap pictures (*.BMP);;All Files (*)"));
    if (F.isEmpty())
        return;
    // A name chosen without the extension gets it first: the channel digit then goes before ".bmp".
    if (!F.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        F += QStringLiteral(".bmp");
    // Keeps the closing slash, so that "*.bmp" can be appended to it the next time. The folder is
    // remembered before anything is saved, even if the saving then fails.
    const QString folderPart = F.left(F.lastIndexOf(QLatin1Char('/')) + 1);
    ini::iniWriteTo(mainGlobals.mainIniPath, QStringLiteral("general"), QStringLiteral("pictureDir"), folderPart);

    QString error;
    if (zoomed) {
        if (!saveBitmap(zoomedPicture(), F, &error))
            reportPictureNotSaved(F, error);
        return;
    }
    // Lets pending events, such as repaints after the file dialog closes, run before the strips
    // are drawn.
    ui::doEvents();
    // The channel digit goes in before the extension ("ev12.bmp" -> "ev120.bmp").
    const OptionSettings& store = options_::settings();
    for (int ch = 0; ch < 4; ++ch) {
        if (store.channelOnValue(ch) != 1)
            continue;
        // The split at four characters relies on the extension having been ensured above. The
        // digit counts from 0, one less than the channel number in the menu captions.
        const QString file = F.left(F.size() - 4) + QString::number(ch) + F.right(4);
        if (!saveBitmap(graph::stripPicture(ch), file, &error)) {
            reportPictureNotSaved(file, error);
            // The first failure ends the loop, so the user gets one message; pictures already
            // written stay.
            return;
        }
    }
}

// Writes the loaded event's samples as text to one fixed file, so a later dump goes to the same
// name. The message names the file and the reason if this fails.
void zeq::dbgmnu_print2ascii_Click()
{
    if (!eventData.dataLoaded)
        return;
    const ui::BusyPointer busy;
    const QString file = sampleDumpPath();
    QString error;
    if (!sampleTexts::writeSampleDump(file, eventData, vb::RegionalNumbers(), &error))
        ui::message(file + QLatin1Char(' ') + languageText("zeq", "eNotWritten") + QLatin1Char(' ') + error);
}

QString zeq::sampleDumpPath()
{
    return paths::programFile(QStringLiteral("debug_ascii_data.txt"));
}

void zeq::dbgmnu_c2ascii_Click()
{
    const QString folder = ini::iniReadFrom(mainGlobals.mainIniPath, QStringLiteral("general"),
                                            QStringLiteral("workDir"), paths::programFolder() + QLatin1Char('/'));
    const QString file = ui::getOpenFileName(QStringLiteral("Open ZEQ File"), folder,
                                             QStringLiteral("Files(ZEQ*.?\?\?) (ZEQ*.?\?\?);;All Files (*)"));
    if (file.isEmpty())
        return;
    ui::doEvents();
    try {
        graph::GetFileText(file);
    } catch (const vb::Error& e) {
        // The error may have cut the work short while the busy pointer was on, so it is taken off
        // before a message waits for the user.
        ui::setBusy(false);
        // A broken or unreadable file is "file corrupt"; a dump that cannot be written says why.
        if (e.number() == vb::errPathFileAccess)
            ui::message(graph::rawTextDumpPath() + QLatin1Char(' ') + languageText("zeq", "eNotWritten") +
                        QLatin1Char(' ') + e.description());
        else
            ui::message(QStringLiteral("file corrupt"));
    }
}
