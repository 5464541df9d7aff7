// The PPV/ZX window's caption routine, language_::setExtraGraphTexts.
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/ppvzxwindows.h"
#include "viewer/settings/dialogs/captions.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using captions::caption;
using language_::text;

void setExtraGraphTexts()
{
    extraGraph& w = Form<extraGraph>::get();
    // Has to precede the text() calls, which name only a key.
    language_::beginSection(QStringLiteral("extragraph"));
    caption(static_cast<QWidget*>(&w), text("title"));
    caption(w.sensFrame, text("sensor"));
    caption(w.ppvzxFrame, text("ppvzx"));
    caption(w.ok, text("ok"));
    // printDiagram copies both labels from a loaded window, so these texts reach paper too;
    // setTitles reads the same keys when none is loaded.
    w.diagram.yUnitLabel.text = text("velocity");
    w.diagram.yUnitLabel.tag = text("velocityShort");
    w.diagram.xUnitLabel.text = text("frequency");
    w.diagram.xUnitLabel.tag = text("frequencyShort");
    caption(w.nPeaksLabel, text("nPeaks"));
    // PeakCount::fromEntry is told of the last entry by position, so its text may be translated;
    // the list must already hold its entries.
    w.nPeaks->setItemText(w.nPeaks->count() - 1, text("all"));
    caption(w.lstandard, text("standard"));
}

}  // namespace

namespace ppvzxWindows {

void registerWindows()
{
    language_::registerWindow(language_::Window::extraGraph, &setExtraGraphTexts, [] {
        Form<extraGraph>::get();
        language_::setExtraGraphTexts();
        // Comes last, since the caption routine fetches the form itself.
        Form<extraGraph>::unload();
    });
}

}  // namespace ppvzxWindows
