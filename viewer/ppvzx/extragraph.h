#pragma once
// The PPV/ZX window: each channel's highest peaks as (frequency, peak particle velocity) points over the limit
// lines of a standard from "PPVZX.ini". Loaded on first use; OK saves its settings and hides it, its close box
// unloads it without saving.
#include <QDialog>
#include <array>

class ChannelBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class extraGraph : public QDialog {
    Q_OBJECT
public:
    extraGraph();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void ppvzxStandard_Click();
    void ok_Click();

    bool extraGraphLoading = false;
    bool peaksNotReady = false;  // until the peaks are collected nothing is laid out or drawn

    std::array<ChannelBox*, 4> channelOn{};
    QComboBox* nPeaks;
    QLabel* nPeaksLabel;
    QComboBox* ppvzxStandard;
    QLabel* lstandard;
    QPushButton* ok;
    QPushButton* Command1;
    QGroupBox* ppvzxFrame;
    QFrame* ppvzxOuter;
    QFrame* ppvzxInner;
    QLabel* xUnitLabel;  // caption; its "tag" property holds the short axis name
    QLabel* xUnit;
    QLabel* yUnitLabel;
    QLabel* yUnit;
    QGroupBox* sensFrame;
    QFrame* sens;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
