#pragma once
// The PPV/ZX window's registrations with the viewer's settings.
namespace ppvzxWindows {

// Its caption routine (language_::setExtraGraphTexts), and for the options dialog's Apply: load, caption, unload.
void registerWindows();

}  // namespace ppvzxWindows
