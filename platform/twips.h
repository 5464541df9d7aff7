#pragma once
// Window geometry in the files is in twips: 15 twips per pixel.
namespace twips {
constexpr int perPixel = 15;
constexpr int toPixels(int t)
{
    return t / perPixel;
}
constexpr int fromPixels(int px)
{
    return px * perPixel;
}
}  // namespace twips
