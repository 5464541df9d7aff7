#pragma once
// The page renderer: one whole printout onto a print device, for the preview and the printer alike. It draws
// the header, then the spectra of the spectrum window, the PPV/ZX diagram alone, or the waveform page (info
// block, optional PPV/ZX box, one column per printed channel). What it prints comes from the print choices,
// the main window (through ViewerHooks::printView), the spectrum and PPV/ZX windows and the loaded event.
// Lengths are the device's twips. A device that fails raises vb::Error to the caller.
#include <QString>
#include <cstdint>

#include "viewer/render/printedpanel.h"
#include "viewer/settings/printchoices.h"
#include "viewer/settings/printview.h"

class PrintDevice;

namespace print_to_vs {

// The channels a printout holds: those whose box is checked (a greyed box does not count).
bool isChannelSelected(const PrintChoices& choices, int ch);
// How many printed channels come before channel ch.
std::int16_t selectedChannelOrdinal(const PrintChoices& choices, int ch);
// The lowest printed channel; 0 when none is printed.
std::int16_t firstSelectedChannel(const PrintChoices& choices);

// The traces of the printed channels, one column each across the channel area (left, top, right, bottom),
// in channel order; with the bold choice in lines penUnit wide. Nothing without a printed channel.
void printWaveforms(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, std::int32_t left,
                    std::int32_t top, std::int32_t right, std::int32_t bottom);
// Channel ch's trace in its column as the render layer prints it: the loaded event's samples, the part the
// choices print, the channel's full scale, the options' printer data reduction and the bold choice's pen.
render::PrintedTrace printedTrace(const PrintChoices& choices, const PrintView& view, int ch, std::int32_t left,
                                  std::int32_t top, std::int32_t right, std::int32_t bottom);
// One channel's trace down its column: every sample, or reduced to the deviation the options' printer data
// reduction allows. With the zoom choice only the samples the main window's view shows; none when that view
// covers no sample.
void printChannelWaveform(PrintDevice& dev, const PrintChoices& choices, const PrintView& view, int ch,
                          std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// The whole printout, from StartDoc to EndDoc. left, right and bottom are the device's margins, top its top
// margin plus the header's room; on return top holds where the page body began. `measures` is the
// print-options dialog's device, on which the PPV/ZX diagram measures its texts.
void printEvent(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures, std::int32_t& left,
                std::int32_t& right, std::int32_t& top, std::int32_t& bottom);

// The spectra page's event line: instrument, event number and the event's date and time as "ddd d mmm yyyy
// hh:mm:ss", in the language file's words. The year byte counts from 1900 above 80, else from 2000; a date
// the calendar does not have is printed as its numbers, day, month and year.
QString eventLine();

}  // namespace print_to_vs
