// The macro list: choosing an entry loads its chains, Save writes the chains as a new macro and loads it back.
#include "viewer/analysis/toolbox.h"

#include "platform/ui.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/session/viewersession.h"

#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The number the next resultant may take after a load: above every group the chains hold, so that a new
// resultant never joins a loaded group (a run would combine the two as one). The files keep their numbers.
int groupNumberAbove(const std::array<toolbox_::ChainEntries, 4>& chains, int next)
{
    constexpr double highest = std::numeric_limits<int>::max() / 2;  // room to go on counting
    for (const toolbox_::ChainEntries& chain : chains)
        for (const toolbox_::ChainEntry& e : chain)
            if (const std::optional<toolbox_::ResultantEntry> r = toolbox_::resultantEntry(e.token))
                if (std::isfinite(r->group) && r->group >= next)
                    next = int(std::min(std::floor(r->group) + 1, highest));
    return next;
}

}  // namespace

void toolbox::macroList_Click()
{
    const int index = macroList->currentIndex();
    if (index < 0)
        return;
    clearChains();
    const std::array<toolbox_::ChainEntries, 4> loaded = toolbox_::readMacro(macroList->itemText(index));
    viewerSession().analysis().setEntries(loaded);
    for (int c = 0; c < 4; ++c)
        showChain(c, -1);
    resultantGroupNumber = groupNumberAbove(loaded, resultantGroupNumber);
}

void toolbox::save_Click()
{
    const QString name = ui::prompt(toolbox_::toolboxText(QStringLiteral("enterMacroName")),
                                    toolbox_::toolboxText(QStringLiteral("saveTitle")),
                                    toolbox_::toolboxText(QStringLiteral("defaultMacroName")));
    if (name.isEmpty())
        return;  // cancelled, or no name typed: nothing to save
    const toolbox_::MacroWrite written = toolbox_::writeMacro(name, chainSet());
    if (!written.ok()) {
        ui::message(written.reason);
        return;
    }
    // Right behind the selected entry (first when none is), then selected, which loads it back.
    const int at = macroList->currentIndex() + 1;
    macroList->insertItem(at, name);
    macroList->setCurrentIndex(at);
    macroList_Click();
}
