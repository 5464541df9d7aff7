#pragma once
// The colour dialog. Colours are 0x00BBGGRR integers, as the files hold them (platform/colour.h).
#include <functional>
#include <optional>

class QWidget;

namespace colordialog {

// The platform's colour dialog, preset to `initial`; nullopt when the user cancels.
std::optional<int> choose(int initial, QWidget* parent = nullptr);

// Tests answer the dialog instead of a user; an empty chooser restores the real dialog.
using Chooser = std::function<std::optional<int>(int initial)>;
void setChooser(Chooser chooser);

}  // namespace colordialog
