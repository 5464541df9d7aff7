#pragma once
// The instrument database dialog, and the program's one way into the database: it owns the Instruments
// collection and answers for the current instrument (serial number, data folder, location, phone number).
// One instance for the whole program, created on first use; the dialog loads when first shown and Close
// only hides it.
#include "comm/instruments/instruments.h"
#include "comm/instruments/shared_language_muck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

class InstrDBase : public QDialog, public shared_language_muck::LanguageAware {
public:
    static InstrDBase& instance();  // created (and "Instruments.ini" loaded) on first use
    static bool exists();
    static void release();  // ends the instance (program end, tests)

    // Properties of the current instrument; "0" when none is current. The setters change memory only.
    QString CurrRec() const;
    void setCurrRec(const QString& serial);
    QString SerialNumber() const;
    void setSerialNumber(const QString& value);
    QString DataPath() const;
    void setDataPath(const QString& value);
    QString Position() const;
    void setPosition(const QString& value);
    QString PhoneNumber() const;
    void setPhoneNumber(const QString& value);

    // The folder with the serial-number sub-folder ensured; always ends in "/".
    QString CheckAndAddSerialNoFolder(const QString& serial, const QString& folder);
    void Center();
    // Adds one entry per instrument (serial number, with " - " and the location when asked), the serial
    // number as a number in the entry's data. The list is not emptied first.
    void FillList(QComboBox* list, bool withLocation);
    void FillList(QListWidget* list, bool withLocation);
    std::int32_t IndexOfCurrent();
    std::int16_t ItemCount() const;
    QString ItemInfo(std::int16_t index) const;
    void load_language() override;

    // Shows the dialog modally, centred over the main window.
    void showModal();
    Instruments& collection() { return mInstruments; }

    // Controls.
    QLabel* lblInstruments;
    QListWidget* lstInstruments;
    QGroupBox* fraInstrument;
    QLabel* lblSerialNo;
    QLineEdit* txtSerialNo;
    QLabel* lblDataPath;
    QLineEdit* txtDataPath;
    QTreeView* Dir1;  // the folder tree in place of the drive and folder lists
    QLabel* lblPosition;
    QLineEdit* txtPosition;
    QCheckBox* chkSubPathSerialNo;
    QPushButton* btnAddInstr;
    QPushButton* btnUpdateInstr;
    QPushButton* btnDeleteInstr;
    QPushButton* btnClose;

    // Handlers.
    void btnAddInstr_Click();
    void btnUpdateInstr_Click();
    void btnDeleteInstr_Click();
    void btnClose_Click();
    void lstInstruments_Click();
    void txtSerialNo_Change();
    void txtDataPath_Change();
    void txtPosition_Change();
    void chkSubPathSerialNo_Click();
    void Dir1_Change();
    void Form_Load();
    void Form_Activate();

    QString Dir1Path() const;  // the folder chosen in the tree
    void setDir1Path(const QString& path);
    bool serialAcceptable(const QString& text);  // a new serial number Add may take

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    InstrDBase();
    ~InstrDBase() override;
    void CheckForChanges();
    void CheckAndCreateFolders(const QString& path);
    void selectRemembered();
    void askToSaveChanges();
    int rowOfSerial(const QString& serial) const;

    bool mLoading = false;
    bool mLoaded = false;
    QString mCurrRec;
    QString mDir1Path;  // the folder Dir1_Change last saw
    Instruments mInstruments;
    QFileSystemModel* folderModel;
};
