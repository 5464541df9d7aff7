// The chain lists: entries made by the operator buttons, edited by a double click, deleted, or all emptied.
#include "viewer/analysis/toolbox.h"

#include "viewer/analysis/chainentry.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/toolboxfrequencyselector.h"
#include "viewer/analysis/toolboxresultantselection.h"
#include "viewer/session/viewersession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

using toolbox_::ChainEntry;

int toolbox::selectedEntry(int chain) const
{
    const QList<QListWidgetItem*> items = opGrid[std::size_t(chain)]->selectedItems();
    return items.isEmpty() ? -1 : opGrid[std::size_t(chain)]->row(items.front());
}

void toolbox::selectEntry(int chain, int position)
{
    QListWidget* list = opGrid[std::size_t(chain)];
    if (position < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
    } else {
        list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    }
}

int toolbox::insertPosition(int chain) const
{
    const int count = opGrid[std::size_t(chain)]->count();
    const int selected = selectedEntry(chain);
    return count > 0 && selected < 0 ? count : selected + 1;
}

void toolbox::showChain(int chain, int selected)
{
    QListWidget* list = opGrid[std::size_t(chain)];
    list->clear();
    for (const ChainEntry& e : viewerSession().analysis().chains.chains[std::size_t(chain)].entries)
        list->addItem(e.text);
    selectEntry(chain, selected);
}

void toolbox::insertEntry(int chain, int position, const ChainEntry& entry)
{
    // Inserting moves no selection: a selected entry stays selected, wherever it now stands.
    const int selected = selectedEntry(chain);
    viewerSession().analysis().insertEntry(chain, position, entry);
    showChain(chain, selected >= position ? selected + 1 : selected);
}

void toolbox::replaceEntry(int chain, int position, const ChainEntry& entry)
{
    const int selected = selectedEntry(chain);
    viewerSession().analysis().replaceEntry(chain, position, entry);
    showChain(chain, selected);
}

void toolbox::removeEntry(int chain, int position)
{
    // The selected entry leaves no selection behind when it goes; any other keeps its own.
    const int selected = selectedEntry(chain);
    viewerSession().analysis().removeEntry(chain, position);
    showChain(chain, selected == position ? -1 : selected - (selected > position ? 1 : 0));
}

void toolbox::clearChains()
{
    viewerSession().analysis().clearEntries();
    for (int i = 0; i < 4; ++i)
        showChain(i, -1);
}

bool toolbox::holdsEntry(int chain, int position) const
{
    return position >= 0 && std::size_t(position) < chainSet().chains[std::size_t(chain)].entries.size();
}

const toolbox_::ChainSet& toolbox::chainSet() const
{
    return viewerSession().analysis().chains;
}

void toolbox::opButt_Click(int op)
{
    switch (op) {
    case toolbox_::opLowPass:
    case toolbox_::opHiPass:
        selectedFrequency = noFrequency;
        toolboxFrequencySelector::showModal(toolbox_::toolboxText(QStringLiteral("selectFrq")));
        if (selectedFrequency == noFrequency)
            return;
        insertEntry(currentChain, insertPosition(currentChain), toolbox_::filterEntry(op, selectedFrequency));
        return;
    case toolbox_::opResultant: addResultant(); return;
    default:
        if (op >= 0 && op < toolbox_::opcodeCount)
            insertEntry(currentChain, insertPosition(currentChain), toolbox_::operatorEntry(op));
    }
}

void toolbox::addResultant()
{
    resultantRoles[0] = noRoles;
    toolboxResultantSelection::showModal();
    if (resultantRoles[0] == noRoles)
        return;
    const int n = resultantGroupNumber;
    // The entries go into the chains the dialog names, not into the current chain.
    std::array<int, 4> sourceAt{-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        if (resultantRoles[std::size_t(i)] != 1)
            continue;
        sourceAt[std::size_t(i)] = insertPosition(i);
        insertEntry(i, sourceAt[std::size_t(i)], toolbox_::resultantSourceEntry(n));
    }
    const int o = resultantRoles[4] - 1;
    if (o >= 0 && o < 4) {
        // An output chain that is also an input gets its output entry right behind its own new source entry:
        // behind the selection it would stand before it, and the chains could never be run.
        const int at = sourceAt[std::size_t(o)] >= 0 ? sourceAt[std::size_t(o)] + 1 : insertPosition(o);
        insertEntry(o, at, toolbox_::resultantOutputEntry(n));
    }
    resultantGroupNumber = n + 1;
}

void toolbox::opGrid_DblClick(int i)
{
    const int p = selectedEntry(i);
    if (!holdsEntry(i, p))
        return;
    const QStringList fields = toolbox_::tokenFields(chainSet().chains[std::size_t(i)].entries[std::size_t(p)].token);
    const std::optional<int> op = toolbox_::opcodeOf(fields.front());
    if (op != toolbox_::opLowPass && op != toolbox_::opHiPass)
        return;
    selectedFrequency = noFrequency;
    toolboxFrequencySelector::showModal(toolbox_::toolboxText(QStringLiteral("selectFrq")), fields.value(1));
    if (selectedFrequency == noFrequency)
        return;
    replaceEntry(i, p, toolbox_::filterEntry(*op, selectedFrequency));
}

void toolbox::delete_Click()
{
    const int p = selectedEntry(currentChain);
    if (!holdsEntry(currentChain, p))
        return;
    const std::optional<toolbox_::ResultantEntry> group =
        toolbox_::resultantEntry(chainSet().chains[std::size_t(currentChain)].entries[std::size_t(p)].token);
    if (!group) {
        removeEntry(currentChain, p);
        selectEntry(currentChain, p - 1);
        return;
    }
    // The whole group goes at once, from every chain: its source entries and its output entry.
    for (int i = 0; i < 4; ++i) {
        const toolbox_::ChainEntries& entries = chainSet().chains[std::size_t(i)].entries;
        for (int q = 0; q < int(entries.size());) {
            const std::optional<toolbox_::ResultantEntry> e = toolbox_::resultantEntry(entries[std::size_t(q)].token);
            if (e && e->group == group->group)
                removeEntry(i, q);
            else
                ++q;
        }
    }
    selectEntry(currentChain, -1);
}

void toolbox::new_Click()
{
    clearChains();
    macroList->setCurrentIndex(-1);  // loads nothing
}
