#pragma once
// The screen's size of a pixel in twips (1440 per inch), from the primary screen's logical resolution: 15 at
// 96 dpi, which is also the answer without a screen.
#include <cstdint>

namespace screenmetrics {

std::int32_t twipsPerPixelX();
std::int32_t twipsPerPixelY();

}  // namespace screenmetrics
