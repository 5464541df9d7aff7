#pragma once
// The printing windows' registrations with the viewer's settings.
namespace printingWindows {

// The caption routines of the print-options dialog and the preview window (language_::setPreviewTexts,
// language_::setPreviewFormTexts), and for the options dialog's Apply: load, caption, unload each.
void registerWindows();

}  // namespace printingWindows
