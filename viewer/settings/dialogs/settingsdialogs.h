#pragma once
// The dialogs of the viewer's settings: the options dialog, the About box and their small controls.
namespace settingsDialogs {

// Registers the options dialog's caption routine with the settings (language_::setOptionsTexts).
void registerWindows();

}  // namespace settingsDialogs
