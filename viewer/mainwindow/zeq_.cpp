/*
 * Restores language, window geometry and spectrum settings from the settings file, writes them
 * back, places the start picture and stores the user information texts. Reading and writing work
 * on a file and section selected beforehand in ini, so each group of keys depends on the selecting
 * calls above it. Stored values pass through small readers that put a default in place of an
 * unusable one before it reaches the window or the session's FftSettings. Geometry is in twips in
 * the file and in pixels in the window. saveExtraInfo goes by the path in mainGlobals and the type
 * in eventData, which must describe the same event.
 */
#include "viewer/mainwindow/zeq_.h"

#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/userinfo.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/windowplace.h"
#include "viewer/session/viewersession.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QFrame>
#include <QLabel>
#include <cmath>
#include <optional>

namespace zeq_ {

namespace {

const QString crlf = QStringLiteral("\r\n");

// The name of the language file as it is on disk, found without regard to letter case.
std::optional<QString> findLanguageFile(const QString& name)
{
    // The list is sorted by name, so when two files differ in letter case alone the same one is
    // taken on each run. A folder that does not exist gives an empty list and so no match.
    const QStringList names = QDir(ini::languageFolder()).entryList(QDir::Files, QDir::Name);
    for (const QString& found : names)
        if (Global::sameTextIgnoreCase(found, name))
            return found;
    return std::nullopt;
}

// A size in twips as "zeqz.ini" holds it: a whole number; what is not a positive one takes the default, and so
// does one too small for a single pixel, which would make a window of no width or height.
std::int32_t sizeValue(const QString& key, std::int32_t defaultValue)
{
    // The doubling is done in 64 bits because a large 32-bit value would overflow. With 15 twips
    // to the pixel, 7 gives 14 and takes the default, while 8 gives 16 and is kept.
    const std::optional<std::int32_t> v = vb::clng(ini::iniRead(key, QString::number(defaultValue)));
    return v && 2 * std::int64_t(*v) > twips::perPixel ? *v : defaultValue;  // half a pixel rounds up to one
}

// A position as "zeqz.ini" holds it: a number; what is not a finite one within the screen's reach takes the default.
float positionValue(const QString& key, float defaultValue)
{
    const std::optional<double> v = vb::cdbl(ini::iniRead(key, vb::cstr(defaultValue)));
    return v && windowplace::withinReach(*v) ? float(*v) : defaultValue;
}

// The spectrum window's position: a whole number within the screen's reach, else the default.
std::int32_t wholePositionValue(const QString& key, std::int32_t defaultValue)
{
    const std::optional<std::int32_t> v = vb::clng(ini::iniRead(key, QString::number(defaultValue)));
    return v && windowplace::withinReach(*v) ? *v : defaultValue;
}

// A small setting held as a byte. The range is tested on the 32-bit value before the cast, as 256
// would otherwise wrap to 0 and pass for a real setting; both 256 and -1 take the default.
std::uint8_t byteValue(const QString& key, std::uint8_t defaultValue)
{
    const std::optional<std::int32_t> v = vb::clng(ini::iniRead(key, QString::number(defaultValue)));
    return v && *v >= 0 && *v <= 255 ? std::uint8_t(*v) : defaultValue;
}

// The number stored as "winstate": 0 normal, 1 minimized, 2 maximized. Qt can hold both states at
// once for a maximized window that was then minimized, so the order of the tests makes such a
// window count as 1.
int windowState(const QWidget& w)
{
    if (w.isMinimized())
        return 1;
    if (w.isMaximized())
        return 2;
    return 0;
}

}  // namespace

void readIniFile()
{
    const ini::ReadPass pass(mainGlobals.mainIniPath);
    ini::setIniReadFile(mainGlobals.mainIniPath);
    ini::setIniReadSection(QStringLiteral("general"));
    ini::setLanguageFile(ini::iniRead(QStringLiteral("language"), QStringLiteral("english.txt")));
    if (const auto found = findLanguageFile(ini::state().languageFile)) {
        // The name as it is on disk, in the path too: file names differ by letter case here.
        ini::setLanguageFile(*found);
    } else {
        ui::message(QStringLiteral("Language ") + ini::state().languageFile + QStringLiteral(" not found.") + crlf +
                    QStringLiteral("Defaulting to English."));
        const auto english = findLanguageFile(QStringLiteral("english.txt"));
        if (!english) {
            ui::message(QStringLiteral("The default language English is not found.") + crlf +
                        QStringLiteral("This should never happen, please reinstall this software.") +
                        QStringLiteral("Program will now close"));
            // The line after this block dereferences english, so the code relies on this call not
            // returning.
            ui::terminate(1);
        }
        ini::setLanguageFile(*english);
    }

    zeq& w = Form<zeq>::get();
    {
        // The hold is a scoped object: it covers the reading of the geometry and the placing, and
        // ends with this block.
        const ViewerSession::LayoutHold placing;
        const std::int32_t width = sizeValue(QStringLiteral("sizeWidth"), 9000);
        const std::int32_t height = sizeValue(QStringLiteral("sizeHeight"), 6000);
        const float left = positionValue(QStringLiteral("sizeleft"), 10);
        const float top = positionValue(QStringLiteral("sizeTop"), 10);
        windowplace::placeStored(w, left, top, width, height);
    }

    // "general" was the section selected until here. iniRead is given a key alone, so the "fft"
    // section must be selected before the reads below.
    ini::setIniReadFile(mainGlobals.mainIniPath);
    ini::setIniReadSection(QStringLiteral("fft"));
    // A reference into the session: the assignments below change the live settings directly, with
    // no separate step to store them.
    FftSettings& fft = viewerSession().analysis().fftSettings;
    fft.fftsizeLeft = wholePositionValue(QStringLiteral("fftsizeleft"), 10);
    fft.fftsizeTop = wholePositionValue(QStringLiteral("fftsizeTop"), 10);
    fft.fftsizeWidth = sizeValue(QStringLiteral("fftsizeWidth"), 9000);
    fft.fftsizeHeight = sizeValue(QStringLiteral("fftsizeHeight"), 6000);
    fft.fftwinstate = byteValue(QStringLiteral("fftwinstate"), 0);
    fft.fftwindow = byteValue(QStringLiteral("fftwindow"), 0);
    fft.fftspectra = byteValue(QStringLiteral("fftspectra"), 0);
}

// The counterpart of readIniFile. It takes the geometry from the window itself and the rest from
// ini and the session, so it must run while these still hold the values to keep.
void writeIniFile()
{
    const ui::BusyPointer busy;
    const zeq& w = Form<zeq>::get();
    const ini::WritePass pass(mainGlobals.mainIniPath);
    ini::setIniWriteFile(mainGlobals.mainIniPath);
    ini::setIniWriteSection(QStringLiteral("general"));
    ini::iniWrite(QStringLiteral("language"), ini::state().languageFile);
    const QRect g = windowplace::current(w);
    // The window gives pixels and the file holds twips. At 15 twips to the pixel, a width of 600
    // pixels is written as 9000.
    const int perPixel = twips::perPixel;
    ini::iniWrite(QStringLiteral("sizeLeft"), vb::cstrSingle(float(g.x() * perPixel)));
    ini::iniWrite(QStringLiteral("sizeTop"), vb::cstrSingle(float(g.y() * perPixel)));
    ini::iniWrite(QStringLiteral("sizeWidth"), vb::cstrSingle(float(g.width() * perPixel)));
    ini::iniWrite(QStringLiteral("sizeHeight"), vb::cstrSingle(float(g.height() * perPixel)));
    ini::iniWrite(QStringLiteral("winstate"), windowState(w));

    ini::setIniWriteSection(QStringLiteral("fft"));
    const FftSettings& fft = viewerSession().analysis().fftSettings;
    ini::iniWrite(QStringLiteral("fftsizeLeft"), fft.fftsizeLeft);
    ini::iniWrite(QStringLiteral("fftsizeTop"), fft.fftsizeTop);
    ini::iniWrite(QStringLiteral("fftsizeWidth"), fft.fftsizeWidth);
    ini::iniWrite(QStringLiteral("fftsizeHeight"), fft.fftsizeHeight);
    ini::iniWrite(QStringLiteral("fftwinstate"), int(fft.fftwinstate));
    ini::iniWrite(QStringLiteral("fftwindow"), int(fft.fftwindow));
    ini::iniWrite(QStringLiteral("fftspectra"), int(fft.fftspectra));
}

// The label is sized to its text before it is moved, because the centring uses its width: in a
// picture 600 wide, a label of 200 starts at 300 - 100 = 200.
void layoutStartScreen()
{
    zeq& w = Form<zeq>::get();
    const QWidget* inner = w.centralWidget();
    w.startPicture->setGeometry(0, 0, inner->width(), inner->height());
    w.welcomeLabel->adjustSize();
    w.welcomeLabel->move(w.startPicture->width() / 2 - w.welcomeLabel->width() / 2,
                         w.startPicture->height() / 2 - w.welcomeLabel->height() / 2);
}

// Fits the picture to the inner area again, as the window may have changed size since
// layoutStartScreen, and raises it above its sibling widgets. The loading text is sized before it
// is centred, as there.
void showLoadingScreen()
{
    zeq& w = Form<zeq>::get();
    const QWidget* inner = w.centralWidget();
    w.startPicture->resize(inner->width(), inner->height());
    w.startPicture->show();
    w.startPicture->raise();
    w.welcomeLabel->hide();
    w.loadingLabel->show();
    w.loadingLabel->adjustSize();
    w.loadingLabel->move(w.startPicture->width() / 2 - w.loadingLabel->width() / 2,
                         w.startPicture->height() / 2 - w.loadingLabel->height() / 2);
}

void hideStartPicture()
{
    Form<zeq>::get().startPicture->hide();
}

void saveExtraInfo()
{
    MainWindowGlobals& g = mainGlobals;
    if (g.eventFilePath.isEmpty())
        return;
    // The texts are copied before anything is written, so the previous-event texts are up to date
    // even when the user gives up below or the writing fails. With no event path they stay
    // untouched.
    zeq& w = Form<zeq>::get();
    w.oldClient = w.client->text();
    w.oldOperation = w.operation->text();
    w.oldLocation = w.location->text();
    w.oldOperator = w.operator_->text();
    w.oldNotes = w.notes->text();
    const UserInfo& info = viewerSession().userInfo();
    w.oldCompany = info.company;
    w.oldSupplement = info.supplement;
    w.oldFree = info.free;
    const userinfo::Texts texts{w.oldClient, w.oldOperation, w.oldLocation,   w.oldOperator,
                                w.oldNotes,  w.oldCompany,   w.oldSupplement, w.oldFree};

    switch (eventData.fileType) {
    case fileRaw5:
    // A raw instrument file keeps its texts in a file beside it. The loop is left with the raw
    // file present or by returning, so no side file is written for a raw file that is not there.
    case fileRaw6:
        // The question comes again as long as the file is missing and the answer is Yes.
        while (!QFileInfo(g.eventFilePath).isFile()) {
            const QString question = ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("zeq"),
                                                           QStringLiteral("fileExistError"));
            if (ui::ask(question) != ui::Answer::Yes)
                return;
        }
        userinfo::writeSidecar(userinfo::sidecarPath(g.eventFilePath), texts);
        return;
    case fileTellurix:
        // An event file takes the texts into itself. The returned error is shown with its number
        // and description, and the main window's copies stay as they were set above.
        if (const std::optional<vb::Error> e = userinfo::writeEventFileBlock(g.eventFilePath, texts))
            ui::message(QStringLiteral("Error writeing extra info %1\r\n%2").arg(e->number()).arg(e->description()));
        return;
    default: return;
    }
}

// Rounds to significant digits, not decimals: 1234 becomes 1230 and 0.012345 becomes 0.0123.
// Infinity and NaN skip the rounding, which has no meaning for them.
QString threeSignificant(double v)
{
    return std::isfinite(v) ? vb::cstr(Global::roundToSignificant(v, 3)) : vb::cstr(v);
}

// The two ends are tested separately, so a quote on one side alone is dropped too. At most one
// goes from each end, and a text that is a single quote becomes empty at the first test.
QString commandLineFileName(QString text)
{
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

}  // namespace zeq_
