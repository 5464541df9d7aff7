#pragma once
// The saved files of a data folder, on the main window's PC side: the folder scan (restarted, never nested,
// when the folder changes during it), one row per event file and histogram file, sorting by a column head,
// the full path in a small box under the pointer, opening a file through the shell by double click, the ASCII
// export of the selected event file, printing the list, and the instrument choice that moves the folder. The main
// window owns the controls and answers through SavedFileHost; this object owns the scan's results.
#include "comm/transfer/asciiexport.h"
#include "comm/transfer/listdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QTreeView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PrintDevice;

// Key of a saved file: what "New to PC" compares with a registration of the instrument.
struct SavedFileKey {
    std::int16_t eventNo = 0;
    std::int16_t serialNo = 0;
    QString dateTime;  // date key with 8 digits, time key with 6: yyyymmddhhmmss
};

// The fields of an event file's header that the list shows.
struct ListedHeader {
    std::int16_t serial = 0;
    std::int32_t eventId = 0;
    std::int32_t dateKey = 0;      // yyyymmdd
    std::int32_t timeKey = 0;      // hhmmss
    std::array<double, 4> peak{};  // V, L, T, A, in the channel's data unit
};
// Reads the header of the event file at path; nullopt for a file too short for it or whose peaks have no
// value (a zero sensor sensitivity).
std::optional<ListedHeader> readListedHeader(const QString& path);

// What the saved-file list needs of the main window and the instrument database.
class SavedFileHost {
public:
    virtual ~SavedFileHost() = default;
    virtual bool folderEventsHeld() const = 0;          // start-up: a folder change starts no scan
    virtual bool loadInProgress() const = 0;            // start-up: the instrument choice does nothing
    virtual void editInstruments() = 0;                 // the instrument database dialog, centred and modal
    virtual void fillInstruments(QComboBox* list) = 0;  // one entry per instrument, serial number as item data
    virtual int indexOfCurrentInstrument() = 0;         // 1-based entry of the current instrument, 0 = none
    virtual void makeInstrumentCurrent(const QString& serialText) = 0;
    virtual QString currentDataPath() = 0;  // data folder of the current instrument
    virtual void setInstrumentSerialText(const QString& serialText) = 0;
    // The hourglass: while the window works with the instrument, the export and the printing return at once.
    virtual bool pointerBusy() const = 0;
    virtual AsciiNameTables asciiNameTables() const = 0;  // filled with the window's texts
};

class SavedFileList : public QObject {
public:
    struct Controls {
        QTreeView* Dir1 = nullptr;  // over a QFileSystemModel: its current folder is the data folder
        QListWidget* file_event_list = nullptr;
        std::array<QLabel*, 7> Label2{};     // column heads
        QLineEdit* filename_text = nullptr;  // the path box; a sibling of file_event_list
        QPushButton* ascii_butt = nullptr;
        QPushButton* print_list_butt = nullptr;
        QComboBox* cboInstruments = nullptr;
        QPushButton* btnEditInstruments = nullptr;
    };

    SavedFileList(const Controls& controls, SavedFileHost& host, QObject* parent = nullptr);
    ~SavedFileList() override;

    // Results of the last scan.
    std::int16_t RefreshState = 0;  // 0 idle, 1 a scan runs, 2 the folder changed: the scan starts again
    std::int16_t SortColumn = 0;
    std::vector<QString> SavedFilePaths;  // by listdb record
    int SavedFileCount = 0;
    std::vector<SavedFileKey> SavedFileKeys{SavedFileKey{}};  // element 0 is a placeholder
    listdb db;

    bool add_file_to_list(const QString& path);
    bool AddHistogramToList(const QString& path);
    void SorteraFileName(int count = 0);
    void set_dir_path(const QString& path);
    void refresh_file_list();

    QString Dir1Path() const { return dirPath_; }

    // Handlers.
    void Dir1_Change();
    void Label2_Click(int Index);
    void file_event_list_Click();
    void file_event_list_DblClick();
    void file_event_list_MouseDown(Qt::MouseButtons Button, int Y);
    void file_event_list_MouseMove(Qt::MouseButtons Button, int Y);
    void file_event_list_MouseUp();
    void cboInstruments_Click();
    void btnEditInstruments_Click();
    // Exports the selected row's event file as text, to a file the save dialog confirms.
    void ascii_butt_Click();
    // Prints every row with its file's path on the printer the print dialog confirms. A row must be selected.
    void print_list_butt_Click();

    // The link went up or down: while connected, the folder and the instrument cannot be changed (files would
    // land in another instrument's folder under this one's serial number).
    void setConnected(bool connected);

    // A path cut from the front, after its first separator, until it fits: "/.../123/123_0007.tellurix",
    // then "/.../123_0007.tellurix", at last "/...123_0007.tellurix".
    static QString shortenPath(const QString& path, const std::function<bool(const QString&)>& fits,
                               QChar separator = QLatin1Char('/'));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDir1Path(const QString& path);
    void clearList();
    void folderChosen();
    void showDir1();
    QString selectedPath() const;
    void showPath(const QString& path);
    void placePathBox(int y);

    Controls c_;
    SavedFileHost& host_;
    // The list's printer: the one last chosen in the print dialog prints the next list too.
    std::unique_ptr<PrintDevice> printer_;
    QString dirPath_;
    bool scanning_ = false;
};
