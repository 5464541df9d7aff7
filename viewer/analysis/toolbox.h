#pragma once
// The operator toolbox: one operator chain per display channel, run over the event's samples. The session keeps
// the untouched samples, from which every run starts, and closing the toolbox puts them back; the copy is made
// when the toolbox first needs it (shown, or about to run), not at every load.
//
// The chains are the session's (AnalysisState::chains): each insertion, edit, deletion, macro load and clear is
// a request on them, after which the lists opGrid(i) are filled again from them; the source lists and the boxes
// write their choices into them as they change.
#include <QWidget>
#include <array>
#include <vector>

#include "viewer/session/chainset.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class toolbox : public QWidget {
    Q_OBJECT
public:
    toolbox();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();

    // Set by the event loader after every load: the next activation sets the source controls up again.
    bool newEventLoaded = false;
    // A new event is on show: its samples are the untouched source of the next runs. Only notes it in the
    // session; the copy follows in keepOriginalSamples.
    void init();
    // Makes the session's copy of the samples as read, once per event, and gives it. Until then the samples
    // are those of the file (only a run changes them, and a run takes the copy first).
    const std::vector<float>& keepOriginalSamples();
    int currentChain = 0;  // the chain that receives operator entries and from which Delete removes
    std::array<int, 4> savedChannelOn{};

    // The group number the next resultant receives: raised by each resultant added and by each macro loaded
    // (above the groups it holds), never lowered while the program runs.
    static inline int resultantGroupNumber = 0;
    // The dialogs' answers, preset with their sentinels before a dialog is shown: the resultant's channels
    // (0..3: 1 for an input, else 0; 4: the output channel 1..4) and a filter's corner frequency in Hz.
    static constexpr int noRoles = -1;
    static constexpr int noFrequency = -4711;
    static inline std::array<int, 5> resultantRoles{noRoles, 0, 0, 0, 0};
    static inline int selectedFrequency = noFrequency;

    QGroupBox* sourceFrame;
    std::array<QComboBox*, 4> inCh{};
    std::array<QCheckBox*, 4> channelOn{};
    QGroupBox* appliedOpFrame;
    std::array<QListWidget*, 4> opGrid{};  // the display texts of each chain
    QGroupBox* opFrame;
    std::array<QPushButton*, 8> opButt{};
    QGroupBox* interpolate;
    std::array<QCheckBox*, 4> intOn{};
    QGroupBox* macroFrame;
    QComboBox* macroList;
    QPushButton* new_;  // the control "new"
    QPushButton* save;
    QPushButton* showButt;
    QPushButton* delete_;  // the control "delete"
    QPushButton* print;

    void channelOn_Click(int i);
    void opGrid_GotFocus(int i);
    void opButt_Click(int op);
    void opGrid_DblClick(int i);
    void delete_Click();
    void new_Click();
    void print_Click();
    void save_Click();
    void macroList_Click();
    // Runs the chains over the kept samples and shows the result in the main window.
    void showButt_Click();

    // Where a new entry of chain goes: right behind the selected entry, or at the end when none is selected.
    int insertPosition(int chain) const;
    // The selected entry of chain, -1 for none; selecting -1 clears the selection.
    int selectedEntry(int chain) const;
    void selectEntry(int chain, int position);
    // The chains the lists and boxes show: the session's.
    const toolbox_::ChainSet& chainSet() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void insertEntry(int chain, int position, const toolbox_::ChainEntry& entry);
    void replaceEntry(int chain, int position, const toolbox_::ChainEntry& entry);
    void removeEntry(int chain, int position);
    void clearChains();
    // Fills chain's list from the session's chain, with the entry at `selected` selected (-1: none).
    void showChain(int chain, int selected);
    // The session's chain has an entry at position (a selection of the list always names one).
    bool holdsEntry(int chain, int position) const;
    // The session's chains become those of a window just built: empty, with the boxes' choices.
    void chainsFromBoxes();
    void addResultant();
    // The channel boxes take the given switches as one set: no click rule runs between two boxes.
    void setChannelBoxes(const std::array<int, 4>& switches);
};

namespace toolbox_ {

// The lowest chain whose channelOn box is checked; 0 when none is.
int firstEnabledChannel();

}  // namespace toolbox_
