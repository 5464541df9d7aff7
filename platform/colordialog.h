#pragma once
// The colour dialog and the colour values of the files. Colours are 0x00BBGGRR integers (red in the low
// byte), as stored in the ini files; QColor is only what the screen gets.
#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace colordialog {

QColor toQColor(int bgr);
int fromQColor(const QColor& colour);

// The platform's colour dialog, preset to `initial`; nullopt when the user cancels.
std::optional<int> choose(int initial, QWidget* parent = nullptr);

// Tests answer the dialog instead of a user; an empty chooser restores the real dialog.
using Chooser = std::function<std::optional<int>(int initial)>;
void setChooser(Chooser chooser);

}  // namespace colordialog
