/*
 * Fills the list from one folder, held in dirPath_, which the tree, the instrument choice and
 * outside callers set before Dir1_Change starts a scan. The scan reads each file's head, hands
 * accepted files to db and stores the path under the same record number. Sorting changes the rows
 * but not those numbers, so mouse handling, export and printing go from row to record to path
 * through db. The scan lets events run between files; RefreshState is 0 when idle, 1 while
 * scanning and 2 when the running scan has to begin again.
 */
#include "comm/transfer/savedfilelist.h"

#include "comm/link/linkstate.h"
#include "comm/link/pathutil.h"
#include "comm/transfer/eventformat/eventheader.h"
#include "comm/transfer/eventformat/histogram.h"
#include "comm/transfer/listprint.h"
#include "platform/binaryfields.h"
#include "platform/printdevice.h"
#include "platform/printerdialog.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMouseEvent>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

constexpr int PathBoxOffsetTwips = 400;  // the path box sits this far below the pointer

// A whole number in the 16-bit range the list and "New to PC" compare; nullopt otherwise.
std::optional<std::int16_t> int16Of(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Reading in 64 bits first means that 40000 is refused here; narrowed directly it would become
    // -25536.
    if (!ok || v < INT16_MIN || v > INT16_MAX)
        return std::nullopt;
    return std::int16_t(v);
}

// The number in a date or time text with its separators removed ("20090401"), when it fits a key.
std::optional<std::int32_t> keyOf(const QString& digits)
{
    const double v = vb::val(digits);
    // Written as a negated range test so that a NaN is refused as well; converting such a value,
    // or one outside 32 bits, would be undefined.
    if (!(v >= INT32_MIN && v <= INT32_MAX))
        return std::nullopt;
    return std::int32_t(v);
}

// Zero padding keeps the parts apart: 20090401 and 93005 give "20090401093005", and keys of normal
// size make 14 digits whose text order is their time order.
QString keyDateTime(std::int32_t dateKey, std::int32_t timeKey)
{
    return vb::format(dateKey, QStringLiteral("00000000")) + vb::format(timeKey, QStringLiteral("000000"));
}

QFileSystemModel* folderModel(QTreeView* view)
{
    return qobject_cast<QFileSystemModel*>(view->model());
}

}  // namespace

// Reads headerSize bytes at most and gives nothing when the file cannot be opened or parsed, or
// when one channel has no usable peak: a single bad channel drops the whole file.
std::optional<ListedHeader> readListedHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(eventfile::headerSize);
    file.close();
    const auto e =
        eventfile::parseHeader(binaryfields::asBytes(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    if (!e)
        return std::nullopt;
    ListedHeader h;
    h.serial = e->instrumentSerialNo;
    h.eventId = e->eventId;
    // Decimal fields keep the keys in calendar order: 1 April 2009 becomes 20090401 and 13:05:09
    // becomes 130509.
    h.dateKey = std::int32_t(e->eventYear) * 10000 + e->eventMonth * 100 + e->eventDay;
    h.timeKey = e->eventHour * 10000 + e->eventMinute * 100 + e->eventSecond;
    for (std::size_t c = 0; c < 4; ++c) {
        const double sensor = e->sensorSensitivity[c];
        // A zero sensor sensitivity makes the peak undefined: the file is not listed.
        if (sensor == 0)
            return std::nullopt;
        h.peak[c] = double(e->peakCodes[c]) * double(e->channelSensitivity[c]) / sensor;
        // A NaN sensitivity passes the zero test above, since NaN equals nothing, and is caught
        // here.
        if (!std::isfinite(h.peak[c]))
            return std::nullopt;
    }
    return h;
}

SavedFileList::SavedFileList(const Controls& controls, SavedFileHost& host, QObject* parent)
    : QObject(parent), c_(controls), host_(host)
{
    // The folder changes by the user's click (or Enter) in the tree, and by code through set_dir_path. The
    // tree's current item alone is no sign: the folder model moves it by itself while it reads folders.
    connect(c_.Dir1, &QAbstractItemView::clicked, this, [this] { folderChosen(); });
    connect(c_.Dir1, &QAbstractItemView::activated, this, [this] { folderChosen(); });
    if (QFileSystemModel* model = folderModel(c_.Dir1))
        connect(model, &QFileSystemModel::directoryLoaded, this, [this] { showDir1(); });
    c_.file_event_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(c_.file_event_list, &QListWidget::currentRowChanged, this, [this] { file_event_list_Click(); });
    connect(c_.file_event_list, &QListWidget::itemDoubleClicked, this, [this] { file_event_list_DblClick(); });
    // An item view's mouse events go to its viewport, so a filter on the list itself would miss
    // them.
    c_.file_event_list->viewport()->installEventFilter(this);
    c_.file_event_list->viewport()->setMouseTracking(true);
    for (QLabel* head : c_.Label2)
        if (head)
            head->installEventFilter(this);
    // activated comes from the user's choice and not from setCurrentIndex, so code that changes
    // the selection has to call the handler itself.
    connect(c_.cboInstruments, &QComboBox::activated, this, [this] { cboInstruments_Click(); });
    connect(c_.btnEditInstruments, &QPushButton::clicked, this, [this] { btnEditInstruments_Click(); });
    connect(c_.ascii_butt, &QPushButton::clicked, this, [this] { ascii_butt_Click(); });
    connect(c_.print_list_butt, &QPushButton::clicked, this, [this] { print_list_butt_Click(); });
    c_.filename_text->setVisible(false);
    c_.filename_text->setReadOnly(true);
    c_.ascii_butt->setEnabled(false);
    c_.print_list_butt->setEnabled(false);
}

SavedFileList::~SavedFileList() = default;

// ---- The folder ----

void SavedFileList::folderChosen()
{
    QFileSystemModel* model = folderModel(c_.Dir1);
    const QString path = model ? model->filePath(c_.Dir1->currentIndex()) : QString();
    if (path.isEmpty() || path == dirPath_)
        return;
    dirPath_ = path;
    Dir1_Change();
}

// Puts the tree back on dirPath_ after the model has read a folder. Moving the current item emits
// neither clicked nor activated, so no scan starts from here.
void SavedFileList::showDir1()
{
    QFileSystemModel* model = folderModel(c_.Dir1);
    if (!model || dirPath_.isEmpty())
        return;
    const QModelIndex index = model->index(dirPath_);
    if (index.isValid() && c_.Dir1->currentIndex() != index)
        c_.Dir1->setCurrentIndex(index);
}

void SavedFileList::setDir1Path(const QString& path)
{
    // The cleaned absolute form makes the comparison with dirPath_ meaningful: "/data/a/../b/" and
    // "/data/b" are one folder and cause one scan.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folder exists: it is listed even where the tree cannot show it.
    if (QFileSystemModel* model = folderModel(c_.Dir1)) {
        const QModelIndex index = model->index(clean);
        if (index.isValid()) {
            c_.Dir1->setCurrentIndex(index);
            c_.Dir1->scrollTo(index);
        }
    }
    if (clean == dirPath_)
        return;
    dirPath_ = clean;
    Dir1_Change();
}

void SavedFileList::set_dir_path(const QString& path)
{
    if (QFileInfo(path).isDir())
        setDir1Path(path);
}

void SavedFileList::Dir1_Change()
{
    if (host_.folderEventsHeld())
        return;
    if (RefreshState == 0) {
        RefreshState = 1;
        refresh_file_list();
    } else {
        // The running scan sees the 2 at its next look and starts over with the new dirPath_.
        RefreshState = 2;
        ui::doEvents(0);
    }
}

// ---- The scan ----

void SavedFileList::refresh_file_list()
{
    // A scan asked for while one runs (a folder change or a finished transfer inside its event waits)
    // restarts the running one instead of nesting a second.
    if (scanning_) {
        RefreshState = 2;
        return;
    }
    scanning_ = true;
    RefreshState = 1;
    // Runs on each way out, exceptions included. If RefreshState stayed at 1, later folder changes
    // would ask a scan that no longer runs to restart.
    struct Done {
        SavedFileList& list;
        ~Done()
        {
            list.RefreshState = 0;
            list.scanning_ = false;
        }
    } done{*this};

    if (dirPath_.isEmpty()) {  // no folder yet: nothing to list, nothing to remember
        clearList();
        return;
    }
    GLOBAL::checkAppPathWarning(dirPath_);
    {
        SettingsStore store;
        store.set(QStringLiteral("DataPath"), dirPath_);
        store.sync();
    }

    for (;;) {  // once per start and restart
        // A copy, since events inside the loop can change dirPath_; the names of this pass must be
        // joined to the folder they were read from.
        const QString folder = dirPath_;
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        clearList();
        if (names.isEmpty())
            return;
        // Sized for the case that each name is accepted, so the write at SavedFileCount below
        // stays in range; places left over stay empty at the end.
        SavedFilePaths.assign(std::size_t(names.size()), QString());

        bool restart = false;
        for (const QString& name : names) {
            ui::doEvents(0);
            const QString path = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
            ui::doEvents(0);
            // Looked at after the event waits and before the file is opened; records added so far
            // are discarded by clearList at the start of the next pass.
            if (RefreshState == 2) {
                RefreshState = 1;
                restart = true;
                break;
            }
            QFile file(path);
            QByteArray magic;
            if (file.open(QIODevice::ReadOnly)) {
                magic = file.read(8);
                file.close();
            }
            bool ok = false;
            // The first eight bytes decide for an event file whatever its name is; a file that
            // begins so is not tried as a histogram even if its header is refused. An unreadable
            // file has an empty magic and is left to the name test.
            if (magic == "TELLURIX")
                ok = add_file_to_list(path);
            else if (path.endsWith(QStringLiteral(".histogram")))
                ok = AddHistogramToList(path);
            if (ok) {
                // The path takes the record number that db has just given. With a, b and c in the
                // folder and b refused, a is record 0 and c is record 1, not 2.
                SavedFilePaths[std::size_t(SavedFileCount)] = path;
                ++SavedFileCount;
            }
        }
        // A change that came after the last look (a message box of the histogram reader lets events run).
        if (!restart && RefreshState == 2) {
            RefreshState = 1;
            restart = true;
        }
        if (!restart)
            break;
    }

    SorteraFileName();
    c_.print_list_butt->setEnabled(c_.file_event_list->count() > 0);
    c_.ascii_butt->setEnabled(db.IsFileTellurix(db.list_index(c_.file_event_list->currentRow())));
}

void SavedFileList::clearList()
{
    c_.file_event_list->clear();
    c_.print_list_butt->setEnabled(false);
    c_.ascii_butt->setEnabled(false);
    // One blank key stands first, so the key of record r is at r + 1.
    SavedFileKeys.assign(1, SavedFileKey{});
    SavedFileCount = 0;
    db.clear();
}

bool SavedFileList::add_file_to_list(const QString& path)
{
    const std::optional<ListedHeader> h = readListedHeader(path);
    // The key below holds the event number in 16 bits, so a file whose number does not fit is left
    // out instead of being stored under a wrong one.
    if (!h || h->eventId < INT16_MIN || h->eventId > INT16_MAX)
        return false;
    QString serial = QString::number(h->serial);
    QString event = QString::number(h->eventId);
    // The list takes the peaks in the order V, T, L, A.
    if (!db.AddItem(serial, event, h->dateKey, h->timeKey, h->peak[0], h->peak[2], h->peak[1], h->peak[3], true))
        return false;
    SavedFileKeys.push_back(SavedFileKey{std::int16_t(h->eventId), h->serial, keyDateTime(h->dateKey, h->timeKey)});
    return true;
}

bool SavedFileList::AddHistogramToList(const QString& path)
{
    Histogram histogram;
    if (!histogram.HistogramOpen(path))
        return false;
    const std::optional<std::int16_t> eventNo = int16Of(histogram.EventId());
    const std::optional<std::int16_t> serialNo = int16Of(histogram.SerialNumber());
    if (!eventNo || !serialNo)
        return false;
    // Dates and times become the same kind of keys as for event files: "2009-04-01" loses its
    // dashes and gives 20090401.
    const std::optional<std::int32_t> dateKey = keyOf(GLOBAL::removeChar(histogram.EventDate(), QStringLiteral("-")));
    const std::optional<std::int32_t> timeKey = keyOf(GLOBAL::removeChar(histogram.EventTime(), QStringLiteral(":")));
    if (!dateKey || !timeKey)
        return false;
    QString serial = histogram.SerialNumber();
    QString event = histogram.EventId();
    if (!db.AddItem(serial, event, *dateKey, *timeKey, 0, 0, 0, 0, false))
        return false;
    SavedFileKeys.push_back(SavedFileKey{*eventNo, *serialNo, keyDateTime(*dateKey, *timeKey)});
    return true;
}

// Fills the list in the order last chosen and selects the last row, which holds the smallest key
// as the columns run from largest to smallest. For three files that is row 2. The argument is not
// used.
void SavedFileList::SorteraFileName(int)
{
    c_.file_event_list->setUpdatesEnabled(false);
    db.get_string_list(SortColumn, *c_.file_event_list);
    c_.file_event_list->setUpdatesEnabled(true);
    if (SavedFileCount > 0)
        c_.file_event_list->setCurrentRow(SavedFileCount - 1);
}

// ---- The list ----

void SavedFileList::Label2_Click(int Index)
{
    // The record is taken before the refill, which rewrites the row table: a record at row 0 may
    // come back at row 7, and inv_list_index finds it there.
    const int record = db.list_index(c_.file_event_list->currentRow());
    c_.file_event_list->setUpdatesEnabled(false);
    db.get_string_list(Index, *c_.file_event_list);
    c_.file_event_list->setUpdatesEnabled(true);
    const int row = db.inv_list_index(record);
    if (row >= 0)
        c_.file_event_list->setCurrentRow(row);
    // Remembered for the next scan, which sorts by the same column.
    if (Index >= 0 && Index < listdb::ColumnCount)
        SortColumn = std::int16_t(Index);
}

void SavedFileList::file_event_list_Click()
{
    c_.ascii_butt->setEnabled(db.IsFileTellurix(db.list_index(c_.file_event_list->currentRow())));
}

QString SavedFileList::selectedPath() const
{
    const int record = db.list_index(c_.file_event_list->currentRow());
    if (record < 0 || std::size_t(record) >= SavedFilePaths.size())
        return {};
    return SavedFilePaths[std::size_t(record)];
}

void SavedFileList::file_event_list_DblClick()
{
    const QString path = selectedPath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        shell::openFile(path);  // the shell's answer is not reported
}

// y is measured from the list's top edge, and the result is in the coordinates of the box's
// parent, which must be an ancestor of the list for mapTo to work.
void SavedFileList::placePathBox(int y)
{
    QListWidget* list = c_.file_event_list;
    QLineEdit* box = c_.filename_text;
    const QPoint topLeft = list->mapTo(box->parentWidget(), QPoint(0, 0));
    box->setGeometry(topLeft.x(), topLeft.y() + y + twips::toPixels(PathBoxOffsetTwips), list->width(),
                     box->sizeHint().height());
}

void SavedFileList::showPath(const QString& path)
{
    QLineEdit* box = c_.filename_text;
    const QFontMetrics metrics(box->font());
    const int room = box->contentsRect().width() - 8;  // frame and text margins
    box->setText(shortenPath(path, [&](const QString& t) { return metrics.horizontalAdvance(t) <= room; }));
}

void SavedFileList::file_event_list_MouseDown(Qt::MouseButtons Button, int Y)
{
    if (!(Button & Qt::LeftButton) || c_.file_event_list->currentRow() < 0)
        return;
    const QString path = selectedPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // The box gets its width first, because showPath measures the room in it to decide how far to
    // shorten the path.
    placePathBox(Y);
    showPath(path);
    c_.filename_text->show();
    c_.filename_text->raise();
}

void SavedFileList::file_event_list_MouseMove(Qt::MouseButtons Button, int Y)
{
    if (!c_.filename_text->isVisible())
        return;
    if (Y > 0 && Y < c_.file_event_list->height())
        placePathBox(Y);
    if ((Button & Qt::LeftButton) && c_.file_event_list->currentRow() >= 0)
        showPath(selectedPath());
}

void SavedFileList::file_event_list_MouseUp()
{
    c_.filename_text->hide();
}

bool SavedFileList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.file_event_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // The press selects the row under the pointer first, as the list does for a click.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex under = c_.file_event_list->indexAt(mouse->position().toPoint());
            if (under.isValid())
                c_.file_event_list->setCurrentRow(under.row());
            // The viewport lies inside the list's frame, and placePathBox counts from the list
            // itself.
            const int y = c_.file_event_list->viewport()->mapTo(c_.file_event_list, mouse->position().toPoint()).y();
            file_event_list_MouseDown(mouse->buttons(), y);
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int y = c_.file_event_list->viewport()->mapTo(c_.file_event_list, mouse->position().toPoint()).y();
            file_event_list_MouseMove(mouse->buttons(), y);
            break;
        }
        case QEvent::MouseButtonRelease: file_event_list_MouseUp(); break;
        default: break;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < int(c_.Label2.size()); ++i)
            if (watched == c_.Label2[std::size_t(i)]) {
                // The place in Label2 is used as the column number, so its order must match
                // listdb's columns.
                Label2_Click(i);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// Replaces folders after the first separator with "..." until fits accepts the text.
// "C:/data/site/x.txt" is tried whole, then as "C:/.../site/x.txt" and "C:/.../x.txt"; the last
// resort is "C:/...x.txt", returned without being measured. A path with fewer than two separators
// comes back whole even if it is too wide.
QString SavedFileList::shortenPath(const QString& path, const std::function<bool(const QString&)>& fits,
                                   QChar separator)
{
    if (fits(path))
        return path;
    const qsizetype p1 = path.indexOf(separator);
    if (p1 < 0)
        return path;
    qsizetype p2 = path.indexOf(separator, p1 + 1);
    if (p2 < 0)
        return path;
    const QString head = path.left(p1 + 1) + QStringLiteral("...");
    QString shown = head + path.mid(p2);
    while (!fits(shown)) {
        const qsizetype next = path.indexOf(separator, p2 + 1);
        if (next < 0)
            return head + path.mid(p2 + 1);
        p2 = next;
        shown = head + path.mid(p2);
    }
    return shown;
}

// ---- The instrument choice ----

void SavedFileList::cboInstruments_Click()
{
    if (host_.loadInProgress() || c_.cboInstruments->currentIndex() < 0)
        return;
    const QString serial = vb::format(c_.cboInstruments->currentData().toDouble(), QStringLiteral("000"));
    host_.setInstrumentSerialText(serial);
    host_.makeInstrumentCurrent(serial);
    const QString folder = host_.currentDataPath();
    if (QFileInfo(folder).isDir())
        setDir1Path(folder);
}

// The list, its sorting, the export and printing stay usable during a connection; the three
// controls that change folder or instrument are locked.
void SavedFileList::setConnected(bool connected)
{
    c_.Dir1->setEnabled(!connected);
    c_.cboInstruments->setEnabled(!connected);
    c_.btnEditInstruments->setEnabled(!connected);
}

void SavedFileList::btnEditInstruments_Click()
{
    // While connected the instrument must not change: its files would land in another instrument's folder.
    if (prot::state.Connected)
        return;
    host_.editInstruments();
    QComboBox* list = c_.cboInstruments;
    {
        const QSignalBlocker quiet(list);
        list->clear();
        host_.fillInstruments(list);
    }
    if (list->count() > 0) {
        {
            const QSignalBlocker quiet(list);
            // The host counts instruments from 1: 1 selects row 0, and 0 gives -1, no selection.
            list->setCurrentIndex(host_.indexOfCurrentInstrument() - 1);
        }
        cboInstruments_Click();
        // cboInstruments_Click may have returned early, with no row selected or a load in
        // progress. After a full run this finds the folder already set and starts no second scan.
        const QString folder = host_.currentDataPath();
        if (QFileInfo(folder).isDir())
            setDir1Path(folder);
    }
}

// ---- The ASCII export ----

void SavedFileList::ascii_butt_Click()
{
    if (host_.pointerBusy() || c_.file_event_list->currentRow() < 0)
        return;
    const QString path = selectedPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString target =
        ui::getSaveFileName(QStringLiteral("Convert tellurix file to:"), asciiexport::proposedName(path),
                            QStringLiteral("Ascii File (*.txt);;All Files (*)"));
    if (target.isEmpty())
        return;  // cancelled
    // An empty text means the export succeeded; anything else is the reason shown to the user.
    const QString failure = asciiexport::exportEventFile(path, target, host_.asciiNameTables());
    if (!failure.isEmpty())
        ui::message(QStringLiteral("Convert error ") + failure);
}

// ---- Printing the list ----

void SavedFileList::print_list_butt_Click()
{
    if (host_.pointerBusy() || c_.file_event_list->currentRow() < 0)
        return;
    // Made at the first print and kept, so later prints pass the same device to the printer
    // dialog.
    if (!printer_)
        printer_ = std::make_unique<PrintDevice>();
    if (!ui::choosePrinter(*printer_, QStringLiteral("Print"), ui::printerNoSelection | ui::printerNoPageNumbers))
        return;  // cancelled
    QStringList rows;
    for (int row = 0; row < c_.file_event_list->count(); ++row) {
        const int record = db.list_index(row);
        const QString path = record >= 0 && std::size_t(record) < SavedFilePaths.size()
                                 ? SavedFilePaths[std::size_t(record)]
                                 : QString();
        rows << c_.file_event_list->item(row)->text() + QStringLiteral("       ") + path;
    }
    try {
        listprint::printList(*printer_, rows);
    } catch (const vb::Error&) {
        ui::message(QStringLiteral("Error printing document."));
    }
}
