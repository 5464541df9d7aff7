// fuzz-libs: tlx_viewer_mainwindow
// fuzz-runs: 300
// fuzz-max-len: 16384
// Any bytes as the PPV/ZX window's settings file "extraGraph.ini", read into the window as its load reads it,
// beside a standards file of four standards: the window is no wider or higher than the work area, one standard
// of the list is selected, and what OK writes back (with the standard the input's last byte chooses) reads back
// as the same geometry and the same standard.
#include "fuzz/viewerhome.h"

#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/settings/forms.h"

#include <QComboBox>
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
        std::fprintf(stderr, "fuzz_extragraphini: %s\n", what);
        std::abort();
    }
}

const QByteArray standards = "[general]\r\nxLabels=1,2,5,10,20,50,100\r\nyLabels=0.5,1,5,10,50\r\n"
                             "[DIN 4150-3]\r\nline00=1,5,10,5,50,15,100,20\r\n"
                             "[US]\r\nunit=ips\r\nline00=1,0.5,100,2\r\n"
                             "[Schweiz \xc4 SN]\r\nxScale=lin\r\nline00=10,15,60,30\r\n"
                             "[general2]\r\nline00=1,1\r\n";
constexpr int standardCount = 4;

// Where a written position reads back exactly.
bool withinExactReach(const QRect& g)
{
    constexpr int reach = 1 << 24;  // pixels
    return std::abs(g.x()) < reach && std::abs(g.y()) < reach;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzViewerHome& home = FuzzViewerHome::get();
    home.script().messages.clear();
    static const bool standardsWritten = home.write(QStringLiteral("PPVZX.ini"), standards);
    if (!standardsWritten ||
        !home.write(QStringLiteral("extraGraph.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;

    extraGraph& w = Form<extraGraph>::get();  // the first input goes through the window's whole load
    extraGraph_::readPPVZXini();
    const extraGraph_::State& s = extraGraph_::state();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = w.geometry();
    check(g.width() <= std::max(area.width(), w.minimumSize().width()), "the window is wider than the work area");
    check(g.height() <= std::max(area.height(), w.minimumSize().height()), "the window is higher than the work area");
    check(int(s.ppvzxStandards.size()) == standardCount && w.ppvzxStandard->count() == standardCount,
          "the standards file reads otherwise");
    check(s.selectedStandard >= 0 && s.selectedStandard < standardCount &&
              w.ppvzxStandard->currentIndex() == s.selectedStandard,
          "no standard of the list is selected");

    // The user picks a standard and closes the window with OK; the next load shows the same.
    const int chosen = size > 0 ? data[size - 1] % standardCount : 0;
    w.ppvzxStandard->setCurrentIndex(chosen);
    extraGraph_::saveExtraGraphIni();
    extraGraph_::readPPVZXini();
    check(s.selectedStandard == chosen && w.ppvzxStandard->currentIndex() == chosen,
          "the chosen standard does not survive OK");
    if (withinExactReach(g))
        check(w.geometry() == g, "the window geometry does not survive OK");
    return 0;
}
