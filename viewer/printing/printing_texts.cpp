// The caption routines of the print-options dialog and the preview window.
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/printing/printingwindows.h"
#include "viewer/settings/dialogs/captions.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using captions::caption;
using language_::text;

void setPreviewTexts()
{
    preview& w = Form<preview>::get();
    // Both caption routines read the same "preview" section and select it themselves before the
    // first lookup, so neither depends on which section an earlier caller left current or on which
    // of the two runs first.
    language_::beginSection(QStringLiteral("preview"));
    // The dialog has no header, zoom or screen-update controls; those rows have nothing to caption.
    caption(static_cast<QWidget*>(&w), text("title"));
    caption(w.channel, text("channel"));
    caption(w.print, text("print"));
    caption(w.cancel, text("cancel"));
    caption(w.bold, text("bold"));
    caption(w.cursor, text("drawCursor"));
    caption(w.printzoom, text("printZoomed"));
    caption(w.fft_all, text("all"));
    // The key "preview" serves twice: for this button and, in setPreviewFormTexts, for the preview
    // window's title. A changed translation shows in both places.
    caption(w.Command2, text("preview"));
}

void setPreviewFormTexts()
{
    preview_form& w = Form<preview_form>::get();
    language_::beginSection(QStringLiteral("preview"));
    caption(static_cast<QWidget*>(&w), text("preview"));
    caption(w.print_butt, text("print"));
    caption(w.close_, text("close"));
}

}  // namespace

namespace printingWindows {

void registerWindows()
{
    // Each registration pairs the caption routine with an action that runs load, caption, unload
    // in that order. The action captions through language_ rather than calling the routine above
    // directly, and its unload is unconditional: it doesn't check whether the window was loaded
    // beforehand.
    language_::registerWindow(language_::Window::preview, &setPreviewTexts, [] {
        Form<preview>::get();
        language_::setPreviewTexts();
        Form<preview>::unload();
    });
    language_::registerWindow(language_::Window::previewForm, &setPreviewFormTexts, [] {
        Form<preview_form>::get();
        language_::setPreviewFormTexts();
        Form<preview_form>::unload();
    });
}

}  // namespace printingWindows
