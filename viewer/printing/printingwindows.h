#pragma once
// The printing windows' registrations with the viewer's settings.
namespace printingWindows {

// The caption routines of the print-options dialog and the preview window (language_::setPreviewTexts,
// language_::setPreviewFormTexts), and for the options dialog's Apply: load, caption, unload each.
void registerWindows();

// The print-options dialog set up for a spectrum print (waveform options hidden, spectrum options shown, all four
// spectra cleared with the channel choice enabled, the samples-only layout selected), shown modally.
void showSpectrumPrint();

}  // namespace printingWindows
