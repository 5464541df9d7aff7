#pragma once
// The print-options dialog: what a printout holds, for a waveform print or a spectrum print. It owns the print
// device `vp` that the printout is rendered onto. Cancel or its close box unloads it; the next use loads it
// afresh.
#include <QDialog>
#include <array>

#include "platform/printdevice.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ChannelBox;

class preview : public QDialog {
    Q_OBJECT
public:
    preview();
    void Form_Load();
    void Form_Activate();

    // Prepares the dialog for a waveform print and shows it modally.
    void call_non_fft_print();
    void enable_freq_plott() {}

    std::int32_t penUnit = 0;
    std::int32_t gapUnit = 0;
    bool fftPrint = false;
    // The device's margins, the top one with room for the page header.
    std::int32_t leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;

    PrintDevice vp;

    QGroupBox* Frame1;
    QRadioButton* samplesOnly;
    QRadioButton* samplesAndInfo;
    QRadioButton* only_ppv_zx;
    QFrame* Picture1;
    QFrame* Picture2;
    QFrame* Picture4;
    QGroupBox* channel;
    std::array<ChannelBox*, 4> channelOn{};
    QCheckBox* bold;
    QCheckBox* cursor;
    QCheckBox* printzoom;
    QGroupBox* Frame2;
    QCheckBox* fft_all;
    QComboBox* fft_sel;
    QFrame* Picture3;
    QPushButton* print;
    QPushButton* Command2;
    QPushButton* cancel;

    void channelOn_Click(int i);
    void fft_all_Click();
    void only_ppv_zx_Click();
    void samplesOnly_Click();
    void samplesAndInfo_Click();
    void cancel_Click();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillSpectrumChoice();
};
