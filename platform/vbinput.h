#pragma once
// The key, button and shift codes the windows' handlers take (the codes of the platform the programs were written
// for), and the conversion from Qt's events to them.
#include <Qt>

namespace vbkey {
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int Up = 38;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Numpad0 = 96;
constexpr int NumpadDecimal = 110;
}  // namespace vbkey

namespace vbbutton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
}  // namespace vbbutton

namespace vbshift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace vbshift

namespace vbinput {

// The buttons held, one bit each.
inline int buttonMask(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? vbbutton::Left : 0) | (b & Qt::RightButton ? vbbutton::Right : 0) |
           (b & Qt::MiddleButton ? vbbutton::Middle : 0);
}

inline int shiftMask(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbshift::Shift : 0) | (m & Qt::ControlModifier ? vbshift::Ctrl : 0) |
           (m & Qt::AltModifier ? vbshift::Alt : 0);
}

}  // namespace vbinput
