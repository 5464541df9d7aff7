#pragma once
// The print-options dialog: what a printout holds, for a waveform print or a spectrum print. It owns the print
// device `vp` that the printout is rendered onto, keeps the program's print choices (printChoices()) filled
// from its controls, and has a fixed size with its controls at fixed places. A good Print, Cancel or its close
// box unloads it; the next use loads it afresh.
#include <QDialog>
#include <array>

#include "platform/printdevice.h"
#include "viewer/printing/layoutpicture.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/printchoices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPainter;
class QPushButton;
class QRadioButton;
class ChannelBox;

class preview : public QDialog {
    Q_OBJECT
public:
    preview();
    void Form_Load();
    // Runs each time the dialog is shown, and when the preview window over it closes; never when a message
    // box or printer dialog it opened closes, which would refill fft_sel under the user's choice.
    void Form_Activate();

    // Prepares the dialog for a waveform print and shows it modally.
    void call_non_fft_print();
    void enable_freq_plott() {}
    // Draws the edges of the rectangle (x, y)-(x2, y2) and the caption at (x, y) when ctrl is a label; x = -1
    // stands for the target's corner (0, 0), x2 = -1 for its far corner. Any other control draws nothing.
    void draw(const QObject* ctrl, QPainter& target, int x, int y, int x2, int y2);

    // The choices as the controls and fields hold them now, and the same stored as the program's print choices.
    PrintChoices choices() const;
    void storeChoices();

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
    LayoutPicture* Picture1;
    LayoutPicture* Picture2;
    LayoutPicture* Picture4;
    QGroupBox* channel;
    std::array<ChannelBox*, 4> channelOn{};
    QCheckBox* bold;
    QCheckBox* cursor;
    QCheckBox* printzoom;
    QGroupBox* Frame2;
    QCheckBox* fft_all;
    QComboBox* fft_sel;
    LayoutPicture* Picture3;
    QPushButton* print;
    QPushButton* Command2;
    QPushButton* cancel;

    void channelOn_Click(int i);
    void fft_all_Click();
    void only_ppv_zx_Click();
    void samplesOnly_Click();
    void samplesAndInfo_Click();
    void cancel_Click();
    // Print: the printer dialog on the device's own printer, then the printout on the printer or file picked;
    // a good print unloads the dialog. Cancel prints nothing and says nothing; any other failure says why in
    // one message and leaves the dialog open with its choices.
    void print_Click();
    // Preview: the preview window, modal over the dialog.
    void Command2_Click();

    // The margins of a printout, twips: three quarters of an inch all round, as the page renderer prints the
    // version and the spectra's caption lines inside the bottom margin.
    static constexpr int pageMargin = 1080;
    // The inner size in twips, and the buttons' size, row and columns.
    static constexpr int clientWidth = 4305;
    static constexpr int clientHeight = 2550;
    static constexpr int frameWidth = 4140;
    static constexpr int buttonWidth = 1230;
    static constexpr int buttonHeight = 390;
    static constexpr int buttonTop = 2040;
    static constexpr int buttonLefts[3] = {105, 1545, 2985};

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillSpectrumChoice();
};
