#pragma once
// The options dialog edits the viewer's option settings (options_::settings(), kept in "option.ini"): every
// change of a control goes into the settings at once, and what code changes there shows in the controls. It is
// created on first use and hidden, never destroyed, when the user leaves it. The language choice is taken over
// by Apply and kept in "zeqz.ini".
#include <QDialog>
#include <array>

#include "viewer/settings/optionsettings.h"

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

class options : public QDialog {
    Q_OBJECT
public:
    options();
    ~options() override;
    void Form_Load();
    void Form_Activate();

    // Default colours (0x00BBGGRR) of the five swatches.
    static constexpr int defaultBkColor = OptionSettings::defaultBkColor;
    static constexpr int defaultCursorColor = OptionSettings::defaultCursorColor;
    static constexpr int defaultGridColor = OptionSettings::defaultGridColor;
    static constexpr int defaultSampleColor = OptionSettings::defaultSampleColor;
    static constexpr int defaultRefColor = OptionSettings::defaultRefColor;

    // Puts the settings into the controls (without taking them back as edits).
    void showSettings();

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
    void connectEdits();
    void modeChanged(int i);
    bool showing_ = false;  // showSettings is filling the controls
    OptionSettings* listening_ = nullptr;
};
