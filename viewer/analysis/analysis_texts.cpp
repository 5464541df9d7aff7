// The caption routines of the toolbox, the spectrum window and its set-up page.
#include "viewer/analysis/analysiswindows.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/settings/dialogs/captions.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using captions::caption;
using language_::text;

// The text calls name only a key; the section they read is the one chosen by the last beginSection
// or nextSection call, so the order of these lines matters.
void setToolboxTexts()
{
    toolbox& w = Form<toolbox>::get();
    language_::beginSection(QStringLiteral("toolbox"));
    caption(static_cast<QWidget*>(&w), text("title"));
    caption(w.macroFrame, text("macro"));
    caption(w.new_, text("new"));
    caption(w.save, text("save"));
    caption(w.sourceFrame, text("sourceChannel"));
    caption(w.appliedOpFrame, text("appliedOperators"));
    caption(w.showButt, text("show"));
    caption(w.delete_, text("delete"));
    caption(w.opFrame, text("operators"));
    // These captions come from toolbox_ by operator index, so opButt needs at least opcodeCount
    // entries.
    for (int op = 0; op < toolbox_::opcodeCount; ++op)
        caption(w.opButt[std::size_t(op)], toolbox_::operatorCaption(op));
    caption(w.interpolate, text("interpolate"));
    // Keys from here on are sought in zeq; a caption with a toolbox key belongs above this line.
    language_::nextSection(QStringLiteral("zeq"));
    caption(w.print, text("mPrint"));
}

void setFrqTexts()
{
    frqForm& w = Form<frqForm>::get();
    language_::beginSection(QStringLiteral("frq"));
    caption(w.back, text("back"));
    caption(static_cast<QWidget*>(&w), text("title"));
    caption(w.boll, text("repaint"));
    for (QLabel* label : w.maxFrqL)
        caption(label, text("maxfrq"));
    // Only the word comes from the language text; the axis letter is appended, so "Log" becomes
    // "Log x".
    caption(w.logx, text("log") + QStringLiteral(" x"));
    caption(w.logy, text("log") + QStringLiteral(" y"));
    language_::nextSection(QStringLiteral("zeq"));
    caption(w.print, text("mPrint"));
}

void setFrqPreTexts()
{
    frqPreForm& w = Form<frqPreForm>::get();
    language_::beginSection(QStringLiteral("frqpre"));
    caption(w.back, text("back"));
    caption(w.next, text("next"));
    caption(static_cast<QWidget*>(&w), text("caption"));
    caption(w.weightFrame, text("weight"));
    caption(w.filterFrame, text("filter"));
    // The index ties each button to its text: weight 0, 1, 2 are rect, geo, hanning, and filter 0,
    // 1, 2 are fft, psd, esd. Reordering the buttons means changing these lines too.
    caption(w.weight[0], text("rect"));
    caption(w.weight[1], text("geo"));
    caption(w.weight[2], text("hanning"));
    caption(w.filter[0], text("fft"));
    caption(w.filter[1], text("psd"));
    caption(w.filter[2], text("esd"));
}

}  // namespace

namespace analysisWindows {

// Passes on only the addresses of the routines; each fetches its window through Form when it runs,
// not here. They are local to this source file, so a new routine needs its own line here to be
// reached.
void registerWindows()
{
    language_::registerWindow(language_::Window::toolbox, &setToolboxTexts);
    language_::registerWindow(language_::Window::frq, &setFrqTexts);
    language_::registerWindow(language_::Window::frqPre, &setFrqPreTexts);
}

}  // namespace analysisWindows
