// fuzz-libs: tlx_viewer_mainwindow
// fuzz-runs: 300
// fuzz-max-len: 16384
// Any bytes as the main settings file "zeqz.ini", read into the main window as the viewer's start reads it:
// the language is a file of the language folder, the window is no wider or higher than the work area, the
// spectrum window's sizes are positive, and what the close writes back reads back as the same language,
// geometry and spectrum settings.
#include "fuzz/viewerhome.h"

#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/session/viewersession.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_zeqzini: %s\n", what);
        std::abort();
    }
}

bool sameFft(const FftSettings& a, const FftSettings& b)
{
    return a.fftsizeLeft == b.fftsizeLeft && a.fftsizeTop == b.fftsizeTop && a.fftsizeWidth == b.fftsizeWidth &&
           a.fftsizeHeight == b.fftsizeHeight && a.fftwinstate == b.fftwinstate && a.fftwindow == b.fftwindow &&
           a.fftspectra == b.fftspectra;
}

// Where a written position reads back exactly: the file keeps it as a single float of twips.
bool withinExactReach(const QRect& g)
{
    constexpr int reach = 1 << 19;  // pixels; 15 twips each stay below 2^24
    return std::abs(g.x()) < reach && std::abs(g.y()) < reach;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzViewerHome& home = FuzzViewerHome::get();
    home.script().messages.clear();
    if (!home.write(QStringLiteral("zeqz.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;

    zeq& w = Form<zeq>::get();  // the first input goes through the whole start
    zeq_::readIniFile();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = w.geometry();
    check(QFileInfo(ini::state().languageFilePath).isFile() &&
              QFileInfo(ini::state().languageFilePath).fileName() == ini::state().languageFile,
          "the language is no file of the language folder");
    check(g.width() <= std::max(area.width(), w.minimumSize().width()), "the window is wider than the work area");
    check(g.height() <= std::max(area.height(), w.minimumSize().height()), "the window is higher than the work area");
    const FftSettings fft = viewerSession().analysis().fftSettings;
    check(fft.fftsizeWidth > 0 && fft.fftsizeHeight > 0, "a spectrum window size that is not positive");

    // The close writes the settings into the same file, whatever else it holds; the next start reads them.
    const QString language = ini::state().languageFile;
    zeq_::writeIniFile();
    zeq_::readIniFile();
    check(ini::state().languageFile == language, "the language does not survive the close");
    if (withinExactReach(g))
        check(w.geometry() == g, "the window geometry does not survive the close");
    check(sameFft(viewerSession().analysis().fftSettings, fft),
          "the spectrum window settings do not survive the close");
    return 0;
}
