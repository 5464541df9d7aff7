// The options dialog's caption routine, language_::setOptionsTexts.
#include "viewer/settings/dialogs/captions.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/dialogs/settingsdialogs.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using captions::caption;
using language_::text;

// Fills every caption of the options dialog from the language section "option". Only element 0 of
// each per-channel array is looked up; elements 1 to 3 copy what element 0 then shows, so a new
// per-channel control needs both a lookup and a line in a loop.
void setOptionsTexts()
{
    // Creates the dialog if none is loaded. Form stores the instance before it runs Form_Load, so
    // a call made during the load gets that same dialog and not a second one.
    options& w = Form<options>::get();
    language_::beginSection(QStringLiteral("option"));
    caption(static_cast<QWidget*>(&w), text("title"));
    caption(w.ok, text("ok"));
    caption(w.cancel, text("cancel"));
    caption(w.apply, text("apply"));
    // Tabs are addressed by position, so these three indexes must follow the order in which the
    // pages were added.
    w.SSTab1->setTabText(0, text("general"));
    w.SSTab1->setTabText(1, text("graphics"));
    w.SSTab1->setTabText(2, text("scalemode"));
    caption(w.languageFrame, text("language"));
    caption(w.saveSettings, text("saveSettings"));
    caption(w.printFrame, text("print"));
    caption(w.printInColor, text("printInColor"));
    caption(w.lineWidthLabel, text("lineWidth"));
    caption(w.Frame2, text("datareduc"));
    // Replaces the text of existing entries only, so the current selection stays. The four entries
    // must already be there; index 1 becomes "max 1% " followed by the translated word.
    w.printerDataReduction->setItemText(1, QStringLiteral("max 1% ") + text("deviation"));
    w.printerDataReduction->setItemText(2, QStringLiteral("max 2% ") + text("deviation"));
    w.printerDataReduction->setItemText(3, QStringLiteral("max 5% ") + text("deviation"));
    w.printerDataReduction->setItemText(0, QStringLiteral("Maximal ") + text("resolution"));
    caption(w.sameColor, text("sameColor"));
    caption(w.defaultColors, text("defaultColor"));
    caption(w.backColorLabel[0], text("backColor"));
    caption(w.cursorColorLabel[0], text("cursorColor"));
    caption(w.gridColorLabel[0], text("gridColor"));
    caption(w.sampleColorLabel[0], text("sampleColor"));
    caption(w.refColorLabel[0], text("refColor"));
    // Must come after the element 0 captions above, because the text is read back from those
    // labels.
    for (int i = 1; i < 4; ++i) {
        caption(w.backColorLabel[i], w.backColorLabel[0]->text());
        caption(w.cursorColorLabel[i], w.cursorColorLabel[0]->text());
        caption(w.gridColorLabel[i], w.gridColorLabel[0]->text());
        caption(w.sampleColorLabel[i], w.sampleColorLabel[0]->text());
        caption(w.refColorLabel[i], w.refColorLabel[0]->text());
    }
    caption(w.drawStyleFrame, text("drawStyle"));
    caption(w.pixels, text("pixels"));
    caption(w.lines, text("lines"));
    caption(w.channelOn[0], text("channelOn"));
    caption(w.scaleFrame[0], text("amplitudeScale"));
    caption(w.auto_[0], text("auto"));
    caption(w.manual[0], text("manual"));
    caption(w.normalize[0], text("normalize"));
    caption(w.main[0], text("main"));
    caption(w.frq[0], text("frq"));
    for (int i = 1; i < 4; ++i) {
        caption(w.channelOn[i], w.channelOn[0]->text());
        // A group box keeps its caption in title(), unlike the buttons and labels around it.
        caption(w.scaleFrame[i], w.scaleFrame[0]->title());
        caption(w.auto_[i], w.auto_[0]->text());
        caption(w.manual[i], w.manual[0]->text());
        caption(w.normalize[i], w.normalize[0]->text());
        caption(w.main[i], w.main[0]->text());
        caption(w.frq[i], w.frq[0]->text());
    }
}

}  // namespace

namespace settingsDialogs {

void registerWindows()
{
    // Hands over the routine's address without calling it here, so this line itself creates no
    // dialog.
    language_::registerWindow(language_::Window::options, &setOptionsTexts);
}

}  // namespace settingsDialogs
