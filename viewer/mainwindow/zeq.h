#pragma once
// The main viewer window `zeq`: the program starts by loading it and ends when it closes. Until an event is
// opened it shows the start picture with the welcome text over its whole inner area; then the toolbar row, the
// sample information row, the channel band and the channel strips, laid out by Form_Resize.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>

#include "viewer/eventdata/readdatafile.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/printview.h"
#include "viewer/session/viewersession.h"

class AmplitudeScale;
class ChannelStrip;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class TextPanel;
class TimeScale;

class zeq : public QMainWindow {
    Q_OBJECT
public:
    zeq();

    void Form_Load();
    // The close sequence; ends the program.
    void Form_Unload();
    // Lays the window out and redraws the event: the one redraw routine of the window. It runs, in order:
    void Form_Resize();
    // the panels and strips placed for the window's size, the panels shown and the zoom (the one place where
    // pending window events run);
    void layoutPanels();
    // with an event: the scales chosen, the samples decimated to the strips' rows, and the cursor and the
    // reference put on the rows of their times;
    void rescaleView();
    // the colours of the strips and their lines and labels;
    void applyLook();
    // the time axis, the scales and the strip pictures drawn.
    void redraw();
    void zoomfaktorCombo_Click();
    void VScroll1_Change();

    // File > Open and the loader.
    void mOpen_Click();
    void loadEventFile(const QString& path);
    void more_client_info_button_Click();

    // Menus and toolbar.
    void mExit_Click();
    void mOptions_Click();
    void mAbout_Click();
    void mPrint_Click();
    void print_butt_Click();
    // The window's image on the system's default printer; a message when there is none.
    void mDumpToPrinter_Click();
    void mToolbar_Click();
    void mSampleInfo_Click();
    void mChannelInfo_Click();
    void frqButt_Click();
    void toolboxButton_Click();
    void viewXgraphButton_Click();

    // Extra menu: a channel to the clipboard as text, or played as sound through "tmp.wav".
    void ch0_Click();
    void ch1_Click();
    void ch2_Click();
    void ch3_Click();
    void copyChannelToClipboard(int channel);
    void mPlay_Click();

    // File menu: the strips, or the window from the sample panel down, as bitmap files.
    void mSavePicture_Click();
    void mSavePictureZoomed_Click();
    void saveGraphPicture(bool zoomed);
    // The zoomed picture: the sample panel, the channel band and the visible strips, rendered off-screen.
    QImage zoomedPicture();

    // Debug menu (shown only in a debug build; the handlers exist in every build).
    void dbgmnu_print2ascii_Click();
    void dbgmnu_c2ascii_Click();
    static QString sampleDumpPath();  // the program folder's "debug_ascii_data.txt"

    // Cursor and reference mark. Positions are pixels of the strip; buttons 1 left, 2 right, 4 middle; key
    // codes 45/96 set the reference, 46/110 remove it, 38/40 step the cursor, 33/34 page the zoomed view.
    void graph_MouseDown(int index, int button, int shift, double x, double y);
    void graph_MouseMove(int index, int button, int shift, double x, double y);
    void graph_KeyDown(int index, int keyCode, int shift);
    void mCursor_Click();
    void mInsertRef_Click();
    void mRemoveRef_Click();
    // Shows or hides the time cursor and its readouts.
    void updateCursorLabels(bool visible);

    // Info panels.
    void setMainWindowTexts(bool showToolbox);
    void set_sample_texts(double timeScale, QString& text);
    static QString pressureToDbText(double value, std::uint8_t unitCode);
    bool showToolboxResult() const { return viewerSession().analysis().showToolboxResult; }
    // What a printout shows of the window: texts, the zoomed view and the marks as parts of the strips.
    PrintView printView() const;

    // The whole argument text of the command line (set by main before the window loads).
    static void setCommandLine(const QString& text);
    // The event file the command line named, when it existed.
    QString commandLineFile;

    // The print control's device name and second text, read at start-up and put back at close.
    QString savedPrinterDevice;
    QString savedPrinterSetting;

    // Texts of the previous event's user information.
    QString oldClient, oldOperation, oldLocation, oldOperator, oldNotes, oldCompany, oldSupplement, oldFree;

    // Menus
    QMenu* mFile;
    QAction* mOpen;
    QAction* mSavePicture;
    QAction* mSavePictureZoomed;
    QAction* mSeparator1;
    QAction* mPrint;
    QAction* mDumpToPrinter;
    QAction* mSeparator2;
    QAction* mExit;
    QMenu* mView;
    QAction* mToolbar;
    QAction* mSampleInfo;
    QAction* mChannelInfo;
    QAction* mCursor;
    QAction* mSeparator3;
    QAction* mOptions;
    QMenu* mRef;
    QAction* mInsertRef;
    QAction* mRemoveRef;
    QMenu* mextra;
    QAction* mPlay;
    QMenu* copy_to_clipboard;
    std::array<QAction*, 4> ch{};  // ch0 .. ch3
    QMenu* mHelp;
    QAction* mAbout;
    QMenu* debugmenu;
    QAction* dbgmnu_print2ascii;
    QAction* dbgmnu_c2ascii;

    // Toolbar row
    QFrame* toolbar;
    QLabel* zoomLabel;
    QComboBox* zoomfaktorCombo;
    QPushButton* viewXgraphButton;
    QPushButton* toolboxButton;
    QPushButton* frqButt;
    QPushButton* print_butt;
    QLabel* deltaLabel;
    QLabel* scaleLabel;

    // Sample information row
    TextPanel* sampleText;
    TextPanel* sampleTextValue;
    QFrame* userInfo;
    QLabel* clientLabel;
    QLabel* operationLabel;
    QLabel* locationLabel;
    QLabel* operatorLabel;
    QLabel* notesLabel;
    QLineEdit* client;
    QLineEdit* operation;
    QLineEdit* location;
    QLineEdit* operator_;  // the control "operator"
    QLineEdit* notes;
    QPushButton* more_client_info_button;

    // Channel band
    QFrame* channelTxtBg;
    std::array<TextPanel*, 4> channelText{};
    std::array<TextPanel*, 4> channelTextValue{};
    std::array<AmplitudeScale*, 4> chTxtScale{};
    QLabel* secondText;

    // Strip area
    QWidget* Win;
    TimeScale* scaleWin;
    QLabel* xLabel;
    QLabel* refLabel;
    std::array<ChannelStrip*, 4> graph{};
    QScrollBar* VScroll1;

    // Start screen
    QFrame* startPicture;
    QLabel* welcomeLabel;
    QLabel* loadingLabel;

    // Designed sizes, pixels.
    static constexpr int toolbarHeight = 35;
    static constexpr int sampleTextWidth = 337;
    static constexpr int sampleTextHeight = 85;
    static constexpr int channelBandHeight = 126;
    static constexpr int channelTextHeight = 107;
    static constexpr int scrollBarWidth = 17;
    static constexpr int minimumWidth = 600;   // 9000 twips
    static constexpr int minimumHeight = 400;  // 6000 twips

    // Set when the strips could not be drawn; the message about it comes once per loaded event.
    bool drawingFailureShown = false;

signals:
    // The info panels show the texts of the samples on show (the toolbox's result or the recording).
    void textsSet(bool showToolbox);
    // The event was drawn anew: time axis, scales and strips.
    void redrawn();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanels(QWidget* inner);
    void buildSampleRow(QWidget* inner);
    void buildChannelBand(QWidget* inner);
    void buildStripArea(QWidget* inner);
    void enableAfterLoad();
    void applyLoadedUserInfo(const graph::ReadResult& result);
    void askToCopyPreviousInfo();
    void afterFailedLoad();
    void placeStripsForScroll();
    void layoutSampleRow(int top, int innerWidth);
    void layoutStrips(std::int32_t zoom, int innerWidth);
    void layoutChannelBand(bool shown);
    void placeMoreButton();
    // The cursor and the reference on the rows of their times in the rows just made, or, in a record decimated
    // for the first time, the times of the rows they are on.
    void placeMarks(bool firstDecimation);
    // The scroll position and the part of the strips inside the strip area, into the session's view.
    void noteVisiblePart();
    // The wheel turned over the strips or the time scale, angle in eighths of a degree (positive: away from
    // the user); scrolls while zoomed.
    void wheelOverStrips(int angle);
    void setReference();
    void hideReference();
    void stepView(int direction);
    void moveCursor(int index, double y);
    // The panels' label texts of one language file, each looked up once: they change only with the language,
    // which the options switch by naming another file.
    class PanelLabels {
    public:
        void useLanguage(const QString& languageFile);
        // The text of a key of section "zeq" (read file and section already set to it).
        const QString& operator()(const char* key);

    private:
        QString languageFile_;
        QHash<QByteArray, QString> texts_;
    };
    PanelLabels panelLabels_;
    QString channelLabels(int ch, PanelLabels& L) const;
    // measures: those of the recorded channels (sampleData::panelMeasures).
    QString channelValues(int ch, const sampleData::PanelMeasures& measures) const;

    bool vectorSumShown_ = false;
    // The vector-sum peak of the samples on show and its time, measured by setMainWindowTexts, which runs
    // whenever the samples change (load, toolbox run, toolbox closed).
    double vectorSumPeak_ = 0;
    double vectorSumTime_ = 0;
    bool mouseMoveBusy_ = false;
    int wheelTurned_ = 0;  // wheel turn not yet a whole notch, in eighths of a degree
    // Cursor and reference rows of the last drawing, whichever strips are on: a record decimated for the first
    // time keeps them (the view's times then follow from them); after that they follow from the view's times.
    double cursorY_ = 0;
    double refY_ = 0;
};
