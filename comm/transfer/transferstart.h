#pragma once
// The three transfer buttons under the instrument's registration list: "All to PC", "New to PC" and
// "Marked to PC". For each chosen event or histogram it proposes a file name in the current data folder,
// lets the operator confirm or change it, asks before an existing file is replaced, and runs the transfer.
// The earlier file of that name stays untouched until the new one is complete.
#include "comm/transfer/transferhost.h"

#include <QPointer>
#include <QString>

class QWidget;
class SavedFileList;
class saveAs;
class transfering_status;

class TransferStart {
public:
    enum Button { AllToPc = 0, NewToPc = 1, MarkedToPc = 2 };

    // dialogParent: the window the save-as dialog and the transfer window stand over (the main window).
    TransferStart(TransferHost& host, SavedFileList& files, QWidget* dialogParent = nullptr);
    ~TransferStart();
    TransferStart(const TransferStart&) = delete;
    TransferStart& operator=(const TransferStart&) = delete;

    // True while a batch runs; the registration list keeps "Marked to PC" disabled meanwhile.
    bool TransferBusy = false;

    // Index 0 "All to PC", 1 "New to PC", anything else "Marked to PC". Ignored while a batch runs and while
    // the window is busy with the instrument (the hourglass shows).
    void transfer_butt_Click(int Index);
    // Proposes, confirms and transfers the registration of row i.
    void transfer_registrations(int i);

    // The proposed name, without folder and extension: "117_0012_0904010805" for an event, "117_0012" for a
    // histogram; and the extension of the entry's file.
    static QString proposedName(const QString& serialText, const TransferRegistration& entry);
    static QString extension(const TransferRegistration& entry);

    // The two windows, created on first use.
    saveAs& saveAsWindow();
    transfering_status& statusWindow();

private:
    bool alreadySaved(const TransferRegistration& entry) const;
    bool chosen(int Index, int row, const TransferRegistration& entry) const;

    TransferHost& host_;
    SavedFileList& files_;
    QWidget* dialogParent_;
    QPointer<saveAs> saveAs_;
    QPointer<transfering_status> status_;
};
