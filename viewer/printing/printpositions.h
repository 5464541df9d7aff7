#pragma once
// Positions on the page are whole twips: a computed position is rounded to the nearest, halves to even, and
// one beyond the 32-bit range is an overflow error, as for any other integer.
#include <cstdint>

#include "platform/vb.h"
#include "platform/vberror.h"

namespace print_to_vs {

inline std::int32_t position(double v)
{
    const std::optional<std::int32_t> whole = vb::clng(v);
    if (!whole)
        throw vb::Error(vb::errOverflow);
    return *whole;
}

}  // namespace print_to_vs
