#pragma once
// The analysis windows' registrations with the viewer's settings.
namespace analysisWindows {

// The caption routines of the toolbox, the spectrum window and its set-up page (language_::setToolboxTexts,
// language_::setFrqTexts, language_::setFrqPreTexts).
void registerWindows();

}  // namespace analysisWindows
