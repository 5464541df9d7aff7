/*
 * Keeps a list of instruments, each with serial number, data folder and location, and lets the
 * user add, change and delete them in one reusable dialog. The collection in mInstruments holds
 * the data and its current entry; the list widget mirrors it by serial number. Selecting a row
 * makes that instrument current and fills the fields, and edits reach it only through Update.
 * While mLoading is set, the handlers ignore changes made by the code itself. The enabled state of
 * the Update button doubles as the mark for unsaved changes.
 */
#include "comm/control/instrdbase.h"

#include "comm/instruments/errorhandler.h"
#include "comm/link/pathutil.h"
#include "platform/foldertree.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QCloseEvent>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

using shared_language_muck::get_language_text;

namespace {

InstrDBase* theInstance = nullptr;

// A serial number becomes a folder name and a section name: digits with at most one point, nothing else.
const QRegularExpression typedSerial(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
// The first pattern has to accept unfinished typing, so it lets through an empty text and a lone
// point. This one is for the finished number: "12", "12." and ".5" match, "" and "." do not.
const QRegularExpression wholeSerial(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));

// Removes one slash at most and leaves the root alone: "/data/" becomes "/data", while "/" stays
// "/" instead of turning into an empty path.
QString withoutTrailingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

}  // namespace

// Builds the dialog on first use. After release() the next call builds a new one, so a reference
// kept from before release() must not be used again.
InstrDBase& InstrDBase::instance()
{
    if (!theInstance)
        theInstance = new InstrDBase();
    return *theInstance;
}

bool InstrDBase::exists()
{
    return theInstance != nullptr;
}

void InstrDBase::release()
{
    delete theInstance;
    theInstance = nullptr;
}

InstrDBase::InstrDBase()
{
    setObjectName(QStringLiteral("InstrDBase"));
    setModal(true);

    lblInstruments = new QLabel(QStringLiteral("Instruments:"), this);
    lstInstruments = new QListWidget(this);
    // Rows sort as text, so "1000" comes before "200". A row number is therefore not known when an
    // item is added and has to be looked up with rowOfSerial.
    lstInstruments->setSortingEnabled(true);
    fraInstrument = new QGroupBox(QStringLiteral("Instrument information"), this);
    lblSerialNo = new QLabel(fraInstrument);
    txtSerialNo = new QLineEdit(fraInstrument);
    txtSerialNo->setValidator(new QRegularExpressionValidator(typedSerial, txtSerialNo));
    lblDataPath = new QLabel(fraInstrument);
    txtDataPath = new QLineEdit(fraInstrument);
    Dir1 = new QTreeView(fraInstrument);
    folderModel = showFolders(*Dir1);
    lblPosition = new QLabel(fraInstrument);
    txtPosition = new QLineEdit(fraInstrument);
    chkSubPathSerialNo = new QCheckBox(QStringLiteral("Add &serial number as sub path"), fraInstrument);
    btnAddInstr = new QPushButton(this);
    btnUpdateInstr = new QPushButton(this);
    btnDeleteInstr = new QPushButton(this);
    btnClose = new QPushButton(this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    btnAddInstr->setAutoDefault(false);
    btnUpdateInstr->setAutoDefault(false);
    btnDeleteInstr->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    btnUpdateInstr->setEnabled(false);  // only while the fields differ from the current instrument

    const struct {
        QObject* o;
        const char* name;
    } names[] = {{lblInstruments, "lblInstruments"},
                 {lstInstruments, "lstInstruments"},
                 {fraInstrument, "fraInstrument"},
                 {lblSerialNo, "lblSerialNo"},
                 {txtSerialNo, "txtSerialNo"},
                 {lblDataPath, "lblDataPath"},
                 {txtDataPath, "txtDataPath"},
                 {Dir1, "Dir1"},
                 {lblPosition, "lblPosition"},
                 {txtPosition, "txtPosition"},
                 {chkSubPathSerialNo, "chkSubPathSerialNo"},
                 {btnAddInstr, "btnAddInstr"},
                 {btnUpdateInstr, "btnUpdateInstr"},
                 {btnDeleteInstr, "btnDeleteInstr"},
                 {btnClose, "btnClose"}};
    for (const auto& n : names)
        n.o->setObjectName(QLatin1String(n.name));

    auto* left = new QVBoxLayout;
    left->addWidget(lblInstruments);
    left->addWidget(lstInstruments);
    auto* frame = new QGridLayout(fraInstrument);
    frame->addWidget(lblSerialNo, 0, 0);
    frame->addWidget(txtSerialNo, 0, 1);
    frame->addWidget(lblDataPath, 1, 0);
    frame->addWidget(txtDataPath, 1, 1);
    frame->addWidget(Dir1, 2, 1);
    frame->addWidget(chkSubPathSerialNo, 3, 1);
    frame->addWidget(lblPosition, 4, 0);
    frame->addWidget(txtPosition, 4, 1);
    frame->setColumnStretch(1, 1);
    frame->setRowStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddInstr);
    buttons->addWidget(btnUpdateInstr);
    buttons->addWidget(btnDeleteInstr);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(fraInstrument, 3);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    resize(640, 420);

    connect(btnAddInstr, &QPushButton::clicked, this, [this] { btnAddInstr_Click(); });
    connect(btnUpdateInstr, &QPushButton::clicked, this, [this] { btnUpdateInstr_Click(); });
    connect(btnDeleteInstr, &QPushButton::clicked, this, [this] { btnDeleteInstr_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    // Clearing the selection also raises this signal, so the handler runs only when a row is
    // really selected.
    connect(lstInstruments, &QListWidget::itemSelectionChanged, this, [this] {
        if (!lstInstruments->selectedItems().isEmpty())
            lstInstruments_Click();
    });
    connect(txtSerialNo, &QLineEdit::textChanged, this, [this] { txtSerialNo_Change(); });
    connect(txtDataPath, &QLineEdit::textChanged, this, [this] { txtDataPath_Change(); });
    connect(txtPosition, &QLineEdit::textChanged, this, [this] { txtPosition_Change(); });
    connect(chkSubPathSerialNo, &QCheckBox::toggled, this, [this] { chkSubPathSerialNo_Click(); });
    // The view has a selection model only once it has been given a folder model, so this
    // connection must come after showFolders.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Dir1_Change(); });

    mInstruments.Init();
    load_language();  // so the first layout is made with the texts
}

InstrDBase::~InstrDBase()
{
    mInstruments.Free();
}

// Sets the title, the buttons and three field labels. The list label, the group box and the check
// box keep the English texts given in the constructor.
void InstrDBase::load_language()
{
    setWindowTitle(get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("instrDBCaption"),
                                     QStringLiteral("Instruments Database")));
    btnAddInstr->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("add"), QStringLiteral("&Add")));
    btnUpdateInstr->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("uppdate"), QStringLiteral("&Update")));
    btnDeleteInstr->setText(
        get_language_text(QStringLiteral("General"), QStringLiteral("delete"), QStringLiteral("&Delete")));
    btnClose->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("close"), QStringLiteral("&Close")));
    lblSerialNo->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("serialnr"), QStringLiteral("Serial Number")));
    lblDataPath->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("dataDir"), QStringLiteral("Data Directory")));
    lblPosition->setText(
        get_language_text(QStringLiteral("InstrDBase"), QStringLiteral("location"), QStringLiteral("Location")));
}

// ---- properties of the current instrument

QString InstrDBase::CurrRec() const
{
    // This is the serial of the collection's current instrument, not the remembered mCurrRec; it
    // is "0" when there is no current one.
    return SerialNumber();
}

// Remembers a serial and makes its instrument current in one step. An empty or unknown serial
// changes nothing, and neither does a call while the collection has no current instrument.
void InstrDBase::setCurrRec(const QString& serial)
{
    if (serial.isEmpty() || !mInstruments.Current())
        return;
    const std::int32_t index = mInstruments.IndexOfSerialNo(serial);
    if (index < 1)
        return;
    mCurrRec = serial;
    mInstruments.setIndexOfCurrent(index);
}

// Without a current instrument the getters here return "0", not an empty text, and the matching
// setters do nothing. None of the setters calls FileWrite.
QString InstrDBase::SerialNumber() const
{
    const auto c = mInstruments.Current();
    return c ? c->SerialNumber() : QStringLiteral("0");
}

void InstrDBase::setSerialNumber(const QString& value)
{
    if (const auto c = mInstruments.Current())
        c->setSerialNumber(value);
}

QString InstrDBase::DataPath() const
{
    const auto c = mInstruments.Current();
    return c ? c->DataPath() : QStringLiteral("0");
}

void InstrDBase::setDataPath(const QString& value)
{
    if (const auto c = mInstruments.Current())
        c->setDataPath(value);
}

QString InstrDBase::Position() const
{
    const auto c = mInstruments.Current();
    return c ? c->Position() : QStringLiteral("0");
}

void InstrDBase::setPosition(const QString& value)
{
    if (const auto c = mInstruments.Current())
        c->setPosition(value);
}

QString InstrDBase::PhoneNumber() const
{
    const auto c = mInstruments.Current();
    return c ? c->PhoneNumber() : QStringLiteral("0");
}

void InstrDBase::setPhoneNumber(const QString& value)
{
    if (const auto c = mInstruments.Current())
        c->setPhoneNumber(value);
}

// ---- public operations

QString InstrDBase::CheckAndAddSerialNoFolder(const QString& serial, const QString& folder)
{
    // The result ends in a slash and names the serial folder once, so repeated calls do not stack
    // folders. With serial 1234, "/data" gives "/data/1234/", "/data/1234/" comes back unchanged,
    // and "/" gives "/1234/".
    QString path = folder;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.compare(serial, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('/') + serial;
    return path + QLatin1Char('/');
}

void InstrDBase::Center()
{
    if (isMinimized() || isMaximized())
        return;
    // The main window is found by its object name among the visible top-level windows, so renaming
    // that object would make the dialog centre on the screen instead.
    QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("mainform") && w->isVisible())
            main = w;
    QRect area;
    // A maximized, minimized or full-screen main window gives no useful frame to centre on, so the
    // free area of the screen is used.
    if (!main || main->windowState() != Qt::WindowNoState)
        area = screen() ? screen()->availableGeometry() : QRect();
    else
        area = main->frameGeometry();
    // Half of the spare space goes on each side: in an area starting at 100 and 1000 wide, a
    // dialog 640 wide is placed at 100 + 360 / 2 = 280.
    if (area.isValid())
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Appends to what the list already holds; the caller clears it if needed. Each entry carries the
// serial as a number in its item data, whichever text is shown. The first serial that is not a
// number is reported and ends the filling, and the entries added before it stay.
void InstrDBase::FillList(QComboBox* list, bool withLocation)
{
    const auto all = mInstruments.GetInstruments();
    for (int i = 0; i < all.size(); ++i) {
        try {
            const auto number = vb::clng(all[i]->SerialNumber());
            if (!number)
                throw vb::Error(vb::errTypeMismatch);
            // ItemInfo counts from 1 and the loop from 0, hence i + 1.
            list->addItem(withLocation ? ItemInfo(std::int16_t(i + 1)) : all[i]->SerialNumber(), *number);
        } catch (...) {
            ErrorHandler::CheckError(QStringLiteral("InstrDBase.FillList"));
            return;
        }
    }
}

// Works as the combo box variant does, with the number kept under Qt::UserRole. Only a list filled
// without locations can be searched by rowOfSerial, which compares the whole item text.
void InstrDBase::FillList(QListWidget* list, bool withLocation)
{
    const auto all = mInstruments.GetInstruments();
    for (int i = 0; i < all.size(); ++i) {
        try {
            const auto number = vb::clng(all[i]->SerialNumber());
            if (!number)
                throw vb::Error(vb::errTypeMismatch);
            auto* item = new QListWidgetItem(withLocation ? ItemInfo(std::int16_t(i + 1)) : all[i]->SerialNumber());
            item->setData(Qt::UserRole, *number);
            list->addItem(item);
        } catch (...) {
            ErrorHandler::CheckError(QStringLiteral("InstrDBase.FillList"));
            return;
        }
    }
}

// With nothing remembered, 0 means that there are instruments but none was chosen, and -1 that
// there are none. Otherwise the result is the position in the collection, counted from 1, and a
// value below 1 means the remembered serial is not there.
std::int32_t InstrDBase::IndexOfCurrent()
{
    if (mCurrRec.isEmpty())
        return mInstruments.Count() > 0 ? 0 : -1;
    return mInstruments.IndexOfSerialNo(mCurrRec);
}

std::int16_t InstrDBase::ItemCount() const
{
    return std::int16_t(mInstruments.Count());
}

QString InstrDBase::ItemInfo(std::int16_t index) const
{
    const auto i = mInstruments.ItemByIndex(index);
    if (!i)
        return QStringLiteral("(incorrect index)");
    return i->SerialNumber() + QStringLiteral(" - ") + i->Position();
}

// Blocks until the dialog is closed. Loading and filling happen in showEvent, which exec()
// triggers.
void InstrDBase::showModal()
{
    Center();
    exec();
}

// ---- private operations

void InstrDBase::CheckForChanges()
{
    // Fields filled by code pass through half-updated states that would look like edits, so they
    // are not compared.
    if (mLoading)
        return;
    const auto c = mInstruments.Current();
    if (!c) {
        btnUpdateInstr->setEnabled(false);
        return;
    }
    const QString leaf = chkSubPathSerialNo->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    // The serial field is left out on purpose of the comparison: it serves to enter a new
    // instrument and does not edit the current one. Restoring the old values by hand turns the
    // button off again.
    btnUpdateInstr->setEnabled(
        !(c->DataPath() == txtDataPath->text() && c->Position() == txtPosition->text() && c->LeafFolder() == leaf));
}

void InstrDBase::CheckAndCreateFolders(const QString& path)
{
    try {
        if (path.isEmpty() || QFileInfo(path).isDir())
            return;
        // Walk the path so a level that cannot be created stops the walk there, and says so.
        for (int i = 1; i <= path.size(); ++i) {
            // A level ends at a slash or at the end of the path. For "/data/1234" the levels are
            // "/data" (i = 5) and "/data/1234" (i = 10). Starting at 1 skips the leading slash,
            // which would give an empty level.
            if (i < path.size() && path[i] != QLatin1Char('/'))
                continue;
            const QString level = path.left(i);
            // mkdir makes a single level, so the parents must be handled first. Levels made before
            // a failure are left in place.
            if (!QFileInfo(level).isDir() && !QDir().mkdir(level))
                throw vb::Error(vb::errPathNotFound);
        }
    } catch (...) {
        ErrorHandler::CheckError(QStringLiteral("InstrDBase.CheckAndCreateFolders"));
    }
}

// Compares the exact text, so "0100" does not find "100". Returns -1 when no row matches.
int InstrDBase::rowOfSerial(const QString& serial) const
{
    for (int r = 0; r < lstInstruments->count(); ++r)
        if (lstInstruments->item(r)->text() == serial)
            return r;
    return -1;
}

// Decides whether the typed serial may be added: at least three characters, a finished number and
// not yet in use. "12" is too short and "1.2.3" fails the pattern.
bool InstrDBase::serialAcceptable(const QString& text)
{
    if (text.size() < 3 || !wholeSerial.match(text).hasMatch() || !vb::clng(text))
        return false;
    if (rowOfSerial(text) >= 0)
        return false;
    // Equal as a number to an instrument already there ("0100" and "100"): lookups could not tell them apart.
    return mInstruments.IndexOfSerialNo(text) < 1;
}

// A Yes writes the fields into the instrument that is current at that moment, so this must be
// called before another one is made current.
void InstrDBase::askToSaveChanges()
{
    if (btnUpdateInstr->isEnabled() &&
        ui::ask(QStringLiteral("Changes have been made. Do you want to save the changes?"),
                QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::None) == ui::Answer::Yes)
        btnUpdateInstr_Click();
}

QString InstrDBase::Dir1Path() const
{
    const QModelIndex index = Dir1->currentIndex();
    return index.isValid() ? folderModel->filePath(index) : QStringLiteral("/");
}

// A path the model does not know leaves the tree where it is. Moving the tree runs Dir1_Change,
// which would overwrite the data path field, so callers set mLoading first.
void InstrDBase::setDir1Path(const QString& path)
{
    const QModelIndex index = folderModel->index(withoutTrailingSlash(path));
    if (!index.isValid())
        return;
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
}

// ---- handlers

void InstrDBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first show loads the list before Form_Activate selects in it; later shows only activate.
    if (!mLoaded) {
        mLoaded = true;
        Form_Load();
    }
    Form_Activate();
}

void InstrDBase::closeEvent(QCloseEvent* event)
{
    // The close box hides the dialog as Close does; it stays loaded for the next time.
    event->ignore();
    btnClose_Click();
}

void InstrDBase::Form_Load()
{
    load_language();
    ui::BusyPointer busy;
    txtSerialNo->clear();
    // Clearing a field that is already empty sends no change signal, so the button states are set
    // by a direct call.
    txtSerialNo_Change();
    mLoading = true;
    txtDataPath->clear();
    txtPosition->clear();
    setDir1Path(QStringLiteral("/"));
    if (mInstruments.Count() == 0) {
        btnDeleteInstr->setEnabled(false);
        btnUpdateInstr->setEnabled(false);
    } else {
        lstInstruments->clear();
        FillList(lstInstruments, false);
        // Brings the collection into the sorted order of the list before it is written. Rows count
        // from 0 and the collection from 1, so row 0 goes to index 1.
        for (int r = 0; r < lstInstruments->count(); ++r)
            mInstruments.MoveSerialNoToIndex(lstInstruments->item(r)->text(), r + 1);
        mInstruments.FileWrite();
        // mLoading is still set, so this only marks the row. Form_Activate selects it again
        // afterwards, and that time the fields are filled.
        selectRemembered();
    }
    mLoading = false;
}

void InstrDBase::selectRemembered()
{
    if (mCurrRec.isEmpty())
        return;
    const int row = rowOfSerial(mCurrRec);
    // If the remembered instrument is no longer listed, the first row is taken instead.
    lstInstruments->setCurrentRow(row >= 0 ? row : 0);
}

void InstrDBase::Form_Activate()
{
    txtSerialNo->clear();
    mLoading = true;
    txtDataPath->clear();
    txtPosition->clear();
    // Selecting a row that is already selected sends no signal, so the old selection has to go
    // first or the emptied fields would stay empty.
    lstInstruments->clearSelection();
    lstInstruments->setCurrentRow(-1);
    // The selection below runs the list's click handler so the fields show the remembered instrument.
    mLoading = false;
    txtSerialNo_Change();
    if (mInstruments.Count() > 0)
        selectRemembered();
}

void InstrDBase::lstInstruments_Click()
{
    if (mLoading)
        return;
    const QList<QListWidgetItem*> selected = lstInstruments->selectedItems();
    if (selected.isEmpty())
        return;
    const QString serial = selected.first()->text();
    // Has to come before setIndexOfCurrent below: the fields still belong to the previous
    // instrument, and a Yes would otherwise store them in the newly selected one.
    askToSaveChanges();
    const std::int32_t index = mInstruments.IndexOfSerialNo(serial);
    if (index >= 1)
        mInstruments.setIndexOfCurrent(index);
    const auto c = mInstruments.Current();
    if (!c)
        return;
    // From here the fields and the tree are filled by code. Without the flag, moving the tree
    // would replace the data path just shown.
    mLoading = true;
    setCurrRec(c->SerialNumber());
    txtDataPath->setText(c->DataPath());

    const QString less = c->LessDataPath();
    if (!less.isEmpty() && QFileInfo(less).isDir()) {
        setDir1Path(less);
    } else {
        // The substitute folder is the one from the settings if it exists, otherwise the default
        // data folder, which is created when missing.
        QString folder = SettingsStore().get(QStringLiteral("DataPath"), paths::defaultDataFolder());
        if (!QFileInfo(folder).isDir()) {
            folder = paths::defaultDataFolder();
            QDir().mkpath(folder);
        }
        ui::message(QStringLiteral("Data path not found: ") + c->DataPath() +
                        QStringLiteral(". Data path will instead be set to: ") + folder,
                    QCoreApplication::applicationName());
        setDir1Path(folder);
    }
    txtPosition->setText(c->Position());
    chkSubPathSerialNo->setChecked(c->LeafFolder() == QLatin1String("Yes"));
    txtSerialNo_Change();
    // The fields have just been loaded from the instrument, so there is nothing to save yet.
    btnUpdateInstr->setEnabled(false);
    btnDeleteInstr->setEnabled(true);
    if (chkSubPathSerialNo->isChecked())
        c->setDataPath(CheckAndAddSerialNoFolder(c->SerialNumber(), c->DataPath()));
    mLoading = false;
}

void InstrDBase::txtSerialNo_Change()
{
    // Add and Delete are never enabled together. With a row selected, typing "10" leaves Delete
    // on, and going on to an unused "1002" turns Delete off and Add on.
    const bool add = serialAcceptable(txtSerialNo->text());
    btnAddInstr->setEnabled(add);
    // Delete acts on the selected row only, so without a selection there is nothing to delete.
    btnDeleteInstr->setEnabled(!add && !lstInstruments->selectedItems().isEmpty());
}

void InstrDBase::txtDataPath_Change()
{
    CheckForChanges();
}

void InstrDBase::txtPosition_Change()
{
    CheckForChanges();
}

void InstrDBase::chkSubPathSerialNo_Click()
{
    CheckForChanges();
}

void InstrDBase::Dir1_Change()
{
    // The folder model fills in the background and may move the current row without a new folder chosen.
    const QString folder = Dir1Path();
    if (folder == mDir1Path)
        return;
    // Stored even while loading, so that the next change is compared with the folder the tree
    // really shows.
    mDir1Path = folder;
    if (mLoading)
        return;
    GLOBAL::checkAppPathWarning(folder);
    // Setting the field runs txtDataPath_Change, which enables Update if the path differs; the
    // instrument itself is not touched here.
    if (chkSubPathSerialNo->isChecked() && mInstruments.Current())
        txtDataPath->setText(CheckAndAddSerialNoFolder(SerialNumber(), folder));
    else
        txtDataPath->setText(folder);
}

void InstrDBase::btnAddInstr_Click()
{
    if (!serialAcceptable(txtSerialNo->text()))
        return;
    mLoading = true;
    txtPosition->clear();
    auto instrument = mInstruments.Create();
    const QString serial = txtSerialNo->text();
    instrument->setSerialNumber(serial);
    instrument->setPosition(QString());
    // The path comes from the tree, not from the data path field. For serial 1234 and the folder
    // "/data" it is "/data/1234/" with the box checked and "/data" without.
    if (chkSubPathSerialNo->isChecked()) {
        instrument->setLeafFolder(QStringLiteral("Yes"));
        instrument->setDataPath(CheckAndAddSerialNoFolder(serial, Dir1Path()));
    } else {
        instrument->setLeafFolder(QStringLiteral("No"));
        instrument->setDataPath(Dir1Path());
    }
    const int index = mInstruments.Add(instrument, serial, true);
    // If the collection refuses the instrument, the list and the typed serial stay as they were.
    if (index > 0) {
        lstInstruments->addItem(serial);  // the sorted list puts it in its place
        txtSerialNo->clear();
        btnAddInstr->setEnabled(false);
        // Must be off before the row is selected, because lstInstruments_Click returns at once
        // while it is set and the new instrument would not become current.
        mLoading = false;
        lstInstruments->clearSelection();
        lstInstruments->setCurrentRow(rowOfSerial(serial));
    }
    mLoading = false;
}

void InstrDBase::btnUpdateInstr_Click()
{
    const auto c = mInstruments.Current();
    QString folder = txtDataPath->text();
    // The folder to create includes the serial folder when the box is checked: "/data" with serial
    // 1234 leads to "/data/1234".
    if (chkSubPathSerialNo->isChecked() && c)
        folder = CheckAndAddSerialNoFolder(c->SerialNumber(), folder);
    CheckAndCreateFolders(withoutTrailingSlash(folder));
    if (c) {
        c->setDataPath(txtDataPath->text());
        c->setPosition(txtPosition->text());
        c->setLeafFolder(chkSubPathSerialNo->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    mInstruments.FileWrite();
    btnUpdateInstr->setEnabled(false);
}

void InstrDBase::btnDeleteInstr_Click()
{
    const int row = lstInstruments->currentRow();
    // A row can stay current after its selection is cleared, so both are tested; otherwise Delete
    // could remove an instrument that is not highlighted.
    if (row < 0 || lstInstruments->selectedItems().isEmpty())
        return;
    const std::int32_t index = mInstruments.IndexOfSerialNo(lstInstruments->item(row)->text());
    if (index < 1)
        return;
    // RemoveCurrent takes no argument, so the instrument of the selected row must be made current
    // first.
    mInstruments.setIndexOfCurrent(index);
    mInstruments.RemoveCurrent();
    // Taking the item out can move the selection to a neighbour, which must not be loaded yet.
    // takeItem hands over ownership, hence the delete.
    mLoading = true;
    delete lstInstruments->takeItem(row);
    lstInstruments->clearSelection();
    mLoading = false;
    // The row that moved up is selected, or the new last one: deleting row 2 of three leaves two
    // rows, and min(2, 1) gives row 1. In an empty list no selection follows, so the buttons are
    // updated directly.
    if (lstInstruments->count() > 0)
        lstInstruments->setCurrentRow(std::min(row, lstInstruments->count() - 1));
    else
        txtSerialNo_Change();
}

void InstrDBase::btnClose_Click()
{
    // Asked first, so that a data path saved now is among those whose folders are created below.
    askToSaveChanges();
    // Adding an instrument creates no folder, so missing ones for the whole collection are made
    // here.
    for (const auto& i : mInstruments.GetInstruments())
        CheckAndCreateFolders(withoutTrailingSlash(i->DataPath()));
    hide();
    if (isModal())
        done(QDialog::Accepted);
}
