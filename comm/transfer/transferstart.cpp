#include "comm/transfer/transferstart.h"

#include "comm/transfer/saveas.h"
#include "comm/transfer/savedfilelist.h"
#include "comm/transfer/transfering_status.h"
#include "platform/ui.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <climits>

TransferStart::TransferStart(TransferHost& host, SavedFileList& files, QWidget* dialogParent)
    : host_(host), files_(files), dialogParent_(dialogParent)
{
}

TransferStart::~TransferStart()
{
    // Windows the parent has not taken down yet go with the transfer start.
    delete saveAs_.data();
    delete status_.data();
}

saveAs& TransferStart::saveAsWindow()
{
    if (!saveAs_)
        saveAs_ = new saveAs(dialogParent_);
    return *saveAs_;
}

transfering_status& TransferStart::statusWindow()
{
    if (!status_)
        status_ = new transfering_status(host_, dialogParent_);
    return *status_;
}

QString TransferStart::extension(const TransferRegistration& entry)
{
    return entry.status == TransferRegistration::Histogram ? QStringLiteral(".histogram") : QStringLiteral(".tellurix");
}

QString TransferStart::proposedName(const QString& serialText, const TransferRegistration& entry)
{
    QString name = serialText + QLatin1Char('_') + vb::format(entry.eventNumber, QStringLiteral("0000"));
    if (entry.status != TransferRegistration::Histogram)
        name += QLatin1Char('_') + QString::fromLatin1(entry.dateTime.mid(2, 10));  // yymmddhhmm
    return name;
}

bool TransferStart::alreadySaved(const TransferRegistration& entry) const
{
    // A serial text that is no 16-bit number matches no saved file.
    bool numeric = false;
    const int serial = host_.instrumentSerial().trimmed().toInt(&numeric);
    if (!numeric || serial < SHRT_MIN || serial > SHRT_MAX)
        return false;
    const QString dateTime = QString::fromLatin1(entry.dateTime);
    const std::vector<SavedFileKey>& keys = files_.SavedFileKeys;
    for (std::size_t k = 1; k < keys.size(); ++k)
        if (keys[k].serialNo == serial && keys[k].eventNo == entry.eventNumber && keys[k].dateTime == dateTime)
            return true;
    return false;
}

bool TransferStart::chosen(int Index, int row, const TransferRegistration& entry) const
{
    switch (Index) {
    case AllToPc: return true;
    case NewToPc: return !alreadySaved(entry);
    default: return host_.registrationRowSelected(row);
    }
}

void TransferStart::transfer_butt_Click(int Index)
{
    // A click while the worker waits for the instrument would start a transfer inside that transaction.
    if (TransferBusy || host_.pointerBusy())
        return;
    TransferBusy = true;
    host_.setWorkerTimerRunning(false);
    host_.setPointerBusy(true);

    // Whatever ends the batch, the window comes back to its idle state.
    struct BatchEnd {
        TransferStart& t;
        bool anyChosen = false;
        ~BatchEnd()
        {
            if (t.status_)
                t.status_->hide();
            t.TransferBusy = false;
            if (anyChosen)
                t.files_.refresh_file_list();
            t.host_.setPointerBusy(false);
            t.host_.setWorkerTimerRunning(true);
        }
    } end{*this};

    saveAsWindow().Restart();
    statusWindow().show();
    const int rows = host_.registrationRowCount();
    for (int i = 0; i < rows; ++i) {
        const std::optional<TransferRegistration> entry = host_.registrationEntry(i + 1);
        if (!entry || !entry->transferable() || !chosen(Index, i, *entry))
            continue;
        transfer_registrations(i);
        end.anyChosen = true;
        if (saveAsWindow().cancelAll())
            break;
    }
}

void TransferStart::transfer_registrations(int i)
{
    const std::optional<TransferRegistration> entry = host_.registrationEntry(i + 1);
    if (!entry || !entry->transferable())
        return;
    saveAs& dialog = saveAsWindow();
    const QString ext = extension(*entry);
    dialog.Text1->setText(ext);

    QString offered = proposedName(host_.instrumentSerial(), *entry);
    QString path;
    QString name;
    for (;;) {
        dialog.caption_label->setText(host_.saveEventText() + QLatin1Char(' ') +
                                      vb::format(entry->eventNumber, QStringLiteral("0000")) + QLatin1Char(' ') +
                                      host_.asText() + QStringLiteral(" :"));
        dialog.filename->setText(offered);
        if (!dialog.okToAll())
            dialog.exec();
        if (dialog.cancelThis() || dialog.cancelAll()) {
            host_.repaintMainWindow();
            return;
        }
        name = dialog.filename->text();
        // The next offer is the name just entered, so the operator can amend it.
        offered = name;
        if (!saveAs::nameAcceptable(name)) {
            // An empty name, or one leading into another folder: refused, and asked again.
            ui::message(dialog.eFileName);
            dialog.Restart();
            continue;
        }
        const QString folder = files_.Dir1Path();
        path = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name + ext;
        if (!QFileInfo::exists(path))
            break;
        // The earlier file is not deleted here: the writer replaces it only once the new one is complete.
        if (ui::ask(QStringLiteral("The file ") + path + QStringLiteral(" exists! Overwrite?"), {}, ui::Buttons::YesNo,
                    ui::Icon::None) == ui::Answer::Yes)
            break;
        dialog.Restart();
    }
    statusWindow().Transfer_event(i + 1, path, name);
}
