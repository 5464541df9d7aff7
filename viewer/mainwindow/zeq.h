#pragma once
// The main viewer window `zeq`: the program starts by loading it and ends when it closes. Until an event is
// opened it shows the start picture with the welcome text over its whole inner area.
#include <QMainWindow>
#include <array>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class zeq : public QMainWindow {
    Q_OBJECT
public:
    zeq();

    void Form_Load();
    // The close sequence; ends the program.
    void Form_Unload();
    // Lays the window out. Until an event has been opened only the start screen is placed.
    void Form_Resize();
    void zoomfaktorCombo_Click();
    void mExit_Click();
    void mOptions_Click();
    void mAbout_Click();

    // The whole argument text of the command line (set by main before the window loads).
    static void setCommandLine(const QString& text);
    // The file the command line names, when it exists; opening it comes with the event loader.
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

    // User information row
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

    QLabel* refLabel;

    // Start screen
    QFrame* startPicture;
    QLabel* welcomeLabel;
    QLabel* loadingLabel;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanels(QWidget* inner);
};
