#pragma once
// The options window is the viewer's settings store: other windows read its controls directly, shown or
// hidden. It is created on first use (which reads "option.ini") and hidden, never destroyed, when the user
// leaves it. The language choice is taken over by Apply and kept in "zeqz.ini".
#include <QDialog>
#include <array>

#include "viewer/eventdata/channelscale.h"

class ChannelBox;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class options : public QDialog, public graph::ChannelSettings {
    Q_OBJECT
public:
    options();
    void Form_Load();
    void Form_Activate();

    // Default colours (0x00BBGGRR) of the five swatches.
    static constexpr int defaultBkColor = 8454143;      // light yellow
    static constexpr int defaultCursorColor = 4259584;  // green
    static constexpr int defaultGridColor = 8355711;    // grey
    static constexpr int defaultSampleColor = 0;        // black
    static constexpr int defaultRefColor = 255;         // red

    // Channel boxes changed by code (event readers, the loader, the toolbox): no message is shown, and
    // afterwards at least one box is on, since the layout divides the strip width by the channels on.
    void setChannelOn(int ch, int value);                 // if this leaves none on, box ch is set on again
    void setChannelStates(const std::array<int, 4>& values);  // if none is on, box 0 is set on

    // graph::ChannelSettings
    int channelOnValue(int ch) const override;
    graph::ScaleMode scaleMode(int ch) const override;
    int manualScaleIndex(int ch) const override;
    void setManualScaleIndex(int ch, int index) override;

    // Controls (element i of an array stands for the i-th channel of the loaded group).
    QTabWidget* SSTab1;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* apply;

    QGroupBox* languageFrame;
    QListWidget* languageList;
    QGroupBox* Frame2;
    QComboBox* printerDataReduction;
    QCheckBox* saveSettings;  // hidden, no effect
    QGroupBox* printFrame;    // hidden; printInColor is still kept in option.ini
    QCheckBox* printInColor;
    QCheckBox* printWideCheck;
    QLineEdit* lineWidth;
    QLabel* lineWidthLabel;
    QPushButton* generateLanguageTemplateFile;  // hidden, no action

    QGroupBox* Frame1;
    std::array<QGroupBox*, 4> channelFrame{};
    std::array<ColorSwatch*, 4> bkColor{}, cursorColor{}, gridColor{}, sampleColor{}, refColor{};
    std::array<QLabel*, 4> backColorLabel{}, cursorColorLabel{}, gridColorLabel{}, sampleColorLabel{}, refColorLabel{};
    QPushButton* defaultColors;
    QPushButton* sameColor;
    QGroupBox* drawStyleFrame;
    QRadioButton* lines;
    QRadioButton* pixels;

    std::array<QGroupBox*, 4> channelScaleFrame{};
    std::array<ChannelBox*, 4> channelOn{};
    std::array<QGroupBox*, 4> scaleFrame{};
    std::array<QRadioButton*, 4> auto_{};  // the control "auto"
    std::array<QRadioButton*, 4> manual{};
    std::array<QRadioButton*, 4> normalize{};
    std::array<QLabel*, 4> main{};
    std::array<QLabel*, 4> frq{};
    std::array<QComboBox*, 4> manualScale{};
    std::array<QComboBox*, 4> manualScaleFrq{};

    void apply_Click();
    void ok_Click();
    void cancel_Click();
    void defaultColors_Click();
    void sameColor_Click();
    void channelOn_Click(int i);
    void chooseColour(ColorSwatch* swatch);

protected:
    bool event(QEvent* e) override;

private:
    void buildGeneralPage(QWidget* page);
    void buildGraphicPage(QWidget* page);
    void buildScalePage(QWidget* page);
    void modeChanged(int i);
    bool anyChannelOn() const;
};
