#pragma once
// The channel extremes that the drawing, the panels, the measures and the automatic scales rely on.
namespace graph {

// chMax/chMin with their first indices per channel (all four, switched on or not), and overallMax/overallMin.
// With no samples the extremes are 0 at index 0.
void setGraphMaxMinY();

}  // namespace graph
