// fuzz-libs: tlx_viewer_mainwindow
// fuzz-runs: 300
// fuzz-max-len: 16384
// Any bytes as "option.ini", read into the settings and the options dialog as Cancel reads it: every value is
// one its control can show (a page, a data-reduction entry, a full-scale entry, a channel box on or off with at
// least one on), the dialog shows exactly the settings, and what Apply writes reads back as the same settings.
#include "fuzz/viewerhome.h"

#include "viewer/eventdata/global.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/colorswatch.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_optionini: %s\n", what);
        std::abort();
    }
}

bool sameSettings(const OptionSettings& a, const OptionSettings& b)
{
    return a.printInColor == b.printInColor && a.tab == b.tab && a.printerDataReduction == b.printerDataReduction &&
           a.lines == b.lines && a.channel == b.channel;
}

void checkRanges(const OptionSettings& s)
{
    check(s.tab >= 0 && s.tab < 3, "a page the dialog does not have");
    check(s.printerDataReduction >= 0 && s.printerDataReduction < 4, "a data reduction outside the list");
    check(s.anyChannelOn(), "no channel on");
    for (const ChannelOptions& c : s.channel) {
        check(c.on == 0 || c.on == 1, "a channel box neither on nor off");
        check(c.manualScale >= 0 && c.manualScale < Global::preferredCount, "a full scale outside the list");
    }
}

void checkShown(const options& d, const OptionSettings& s)
{
    check(d.printInColor->isChecked() == s.printInColor && d.SSTab1->currentIndex() == s.tab &&
              d.printerDataReduction->currentIndex() == s.printerDataReduction && d.lines->isChecked() == s.lines &&
              d.pixels->isChecked() != s.lines,
          "the dialog's general controls show other values");
    for (std::size_t i = 0; i < 4; ++i) {
        const ChannelOptions& c = s.channel[i];
        check(d.bkColor[i]->colour() == c.bkColor && d.cursorColor[i]->colour() == c.cursorColor &&
                  d.gridColor[i]->colour() == c.gridColor && d.sampleColor[i]->colour() == c.sampleColor &&
                  d.refColor[i]->colour() == c.refColor,
              "a swatch shows another colour");
        check(d.channelOn[i]->value() == c.on, "a channel box shows another state");
        check(d.manual[i]->isChecked() == (c.scaleMode == graph::ScaleMode::manual) &&
                  d.normalize[i]->isChecked() == (c.scaleMode == graph::ScaleMode::normalize) &&
                  d.auto_[i]->isChecked() == (c.scaleMode == graph::ScaleMode::automatic),
              "the scale mode buttons show another mode");
        check(d.manualScale[i]->currentIndex() == c.manualScale, "the full-scale list shows another entry");
        check(d.manualScale[i]->isEnabled() == (c.scaleMode == graph::ScaleMode::manual),
              "the full-scale list is enabled other than in manual mode");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzViewerHome& home = FuzzViewerHome::get();
    home.script().messages.clear();
    if (!home.write(QStringLiteral("option.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;

    const options& dialog = Form<options>::get();  // the first input creates the store and reads the file
    options_::readinioption();
    const OptionSettings read = options_::settings();
    checkRanges(read);
    checkShown(dialog, read);
    check(sameSettings(options_::settings(), read), "showing the settings changed them");

    options_::writeinioption();
    options_::readinioption();
    check(sameSettings(options_::settings(), read), "the settings do not survive Apply");
    checkShown(dialog, options_::settings());
    return 0;
}
