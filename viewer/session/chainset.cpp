/*
 * Gives chain c the source text c + 1.
 */
#include "viewer/session/chainset.h"

namespace toolbox_ {

ChainSet::ChainSet()
{
    for (int c = 0; c < 4; ++c)
        chains[std::size_t(c)].inCh = QString::number(c + 1);
}

}  // namespace toolbox_
