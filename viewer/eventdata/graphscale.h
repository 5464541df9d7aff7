#pragma once
// The channel extremes that the drawing, the panels, the measures and the automatic scales rely on.
#include <array>
#include <cstdint>

namespace graph {

// chMax/chMin with their first indices per channel (all four, switched on or not), and overallMax/overallMin.
// With no samples the extremes are 0 at index 0.
void setGraphMaxMinY();

// The same from the first indices of each channel's smallest and largest sample, found by whoever produced
// the samples: chMin/chMax are the samples there, overallMin/overallMax follow as above.
struct ExtremeIndices {
    std::array<std::int32_t, 4> minAt{}, maxAt{};
};
void setGraphMaxMinY(const ExtremeIndices& at);

}  // namespace graph
