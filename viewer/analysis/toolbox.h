#pragma once
// The operator toolbox: one operator chain per display channel, run over the event's samples. It keeps the
// untouched samples, from which every run starts, and closing it puts them back; the copy is made when the
// toolbox first needs it (shown, or about to run), not at every load.
#include <QWidget>
#include <array>
#include <vector>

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
    // A new event is on show: its samples are the untouched source of the next runs. Only notes it; the copy
    // follows in keepOriginalSamples.
    void init();
    // Makes the copy of the samples as read, once per event, and gives it. Until then the samples are those
    // of the file (only a run changes them, and a run takes the copy first).
    const std::vector<float>& keepOriginalSamples();
    std::vector<float> originalSamples;
    int currentChain = 0;
    std::array<int, 4> savedChannelOn{};

    QGroupBox* sourceFrame;
    std::array<QComboBox*, 4> inCh{};
    std::array<QCheckBox*, 4> channelOn{};
    QGroupBox* appliedOpFrame;
    std::array<QListWidget*, 4> opGrid{};
    std::array<QListWidget*, 4> opInt{};  // hidden: the operator tokens of each chain
    QGroupBox* opFrame;
    std::array<QPushButton*, 8> opButt{};
    QGroupBox* interpolate;
    std::array<QCheckBox*, 4> intOn{};
    QGroupBox* macroFrame;
    QComboBox* macroList;
    QPushButton* new_;     // the control "new"
    QPushButton* save;
    QPushButton* showButt;
    QPushButton* delete_;  // the control "delete"
    QPushButton* print;

    void channelOn_Click(int i);
    int firstEnabledChannel() const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool originalDue_ = false;  // the event's samples are not copied yet
};
