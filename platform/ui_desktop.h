#pragma once
// The desktop's side of the `ui` seam: real message boxes and file dialogs over the headless backend's busy
// pointer and event handling. A program with windows makes it the default once, at start-up.
namespace ui {

void useDesktopDialogs();

}  // namespace ui
