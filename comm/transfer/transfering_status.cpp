/*
 * Drives one download as a single blocking call: it fetches the registration's header, works out
 * the number of samples from it, requests blocks until that many codes have arrived, and then
 * hands header and codes to a file writer. Requests go out through prot::transact, while
 * memoryblocks builds them and takes the replies apart. The button and the window's close event
 * only raise cancelRequested, which the block loop tests after letting pending events run.
 * Failures end in one message and a progress bar set back to zero.
 */
#include "comm/transfer/transfering_status.h"

#include "comm/link/fill_event_header.h"
#include "comm/link/prot.h"
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/memoryblocks.h"
#include "platform/twips.h"
#include "platform/ui.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

using shared_language_muck::get_language_text;

namespace {

QString text(const char* section, const char* key, const char* defaultText)
{
    return get_language_text(QLatin1String(section), QLatin1String(key), QLatin1String(defaultText));
}

constexpr std::int16_t ShortMemoryCommand = 2;  // "O"
constexpr std::int16_t LongMemoryCommand = 15;  // "o": the long position field

}  // namespace

transfering_status::transfering_status(const TransferHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("transfering_status"));
    setModal(false);
    // The four widgets are children of the dialog, so Qt deletes them with it and the raw pointers
    // need no delete.
    message = new QLabel(this);
    message2 = new QLabel(this);
    transfer_Progress = new QProgressBar(this);
    transfer_cancel = new QPushButton(this);
    message->setObjectName(QStringLiteral("message"));
    message2->setObjectName(QStringLiteral("message2"));
    transfer_Progress->setObjectName(QStringLiteral("transfer_Progress"));
    transfer_cancel->setObjectName(QStringLiteral("transfer_cancel"));
    transfer_Progress->setTextVisible(false);
    transfer_Progress->setValue(0);
    // Without autodefault, the Enter key does not press Cancel.
    transfer_cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(message2);
    layout->addWidget(transfer_Progress);
    layout->addWidget(transfer_cancel, 0, Qt::AlignHCenter);
    setFixedSize(twips::toPixels(4800), twips::toPixels(2100));

    // The window is busy all over; only the Cancel button shows the arrow.
    setCursor(Qt::WaitCursor);
    transfer_cancel->setCursor(Qt::ArrowCursor);
    connect(transfer_cancel, &QPushButton::clicked, this, [this] { transfer_cancel_Click(); });
    // Must follow the creation of the widgets, because load_language writes into the label and the
    // button.
    Form_Load();
}

transfering_status::~transfering_status() = default;

void transfering_status::Form_Load()
{
    load_language();
}

void transfering_status::load_language()
{
    const QString caption = text("TransferStatus", "caption", "Transfering file");
    setWindowTitle(caption);
    message->setText(caption);
    transfer_cancel->setText(text("General", "cancel2", "CANCEL"));
    cancelMessage = text("TransferStatus", "eTransferCancel", "Transfer canceled by user, no file created.");
    errorMessage = text("TransferStatus", "eTransferError", "Transfer error, no file created.");
}

// Only leaves a mark: a request already under way runs to its end, and Transfer_event sees the
// flag before it asks for the next block.
void transfering_status::transfer_cancel_Click()
{
    cancelRequested = true;
}

void transfering_status::closeEvent(QCloseEvent* event)
{
    // Closing the window in the middle of a transfer means Cancel; the batch hides it when it is done.
    if (running_) {
        cancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Returns void so that Transfer_event can report and leave in one statement.
void transfering_status::fail(const QString& text)
{
    ui::message(text);
    setProgress(0);
}

// QProgressBar ignores a value outside its range, so the value is clamped first, in 64 bits,
// before it is narrowed to int. With a maximum of 8192, 9000 shows as 8192.
void transfering_status::setProgress(std::int64_t value)
{
    transfer_Progress->setValue(int(std::clamp<std::int64_t>(value, 0, transfer_Progress->maximum())));
}

void transfering_status::Transfer_event(int idx, const QString& full_filename, const QString& filename)
{
    const std::optional<TransferRegistration> entry = host_.registrationEntry(idx);
    if (!entry || !entry->transferable())
        return;
    // Reset on every return path, so that closing the window works normally again after a failure
    // too.
    const QScopedValueRollback<bool> running(running_, true);

    const bool histogram = entry->status == TransferRegistration::Histogram;
    // Assigned for both kinds, so an event that follows a histogram does not inherit the long
    // timeout.
    prot::state.LongBlockTimeout = histogram;  // a histogram's blocks may take 10 s
    message2->setText(filename + (histogram ? QStringLiteral(".histogram") : QStringLiteral(".tellurix")));
    setProgress(0);

    // The request carries the instrument's own index from the entry, not the list position idx.
    const QByteArray part = memoryblocks::registrationPart(entry->registrationIndex);
    const QByteArray firstRequest = memoryblocks::headerRequest(part);
    // A Cancel left over from an earlier transfer would otherwise stop this one before its first
    // block.
    cancelRequested = false;
    const prot::CommandResult pageHeader = prot::transact(ShortMemoryCommand, firstRequest);
    if (!pageHeader)
        return fail(errorMessage);

    EventHeader header{};
    // A header that could not be filled would put the samples over the header, or end without a word.
    if (!GLOBAL::fillEventHeader(*pageHeader, header))
        return fail(errorMessage);
    // Counts codes, not bytes: 2048 samples per channel give 8192 codes, or 16384 bytes.
    const std::int64_t total = 4 * std::int64_t(header.samplesPerChannel);

    std::vector<std::int16_t> sampleCodes;
    // Reserving everything now brings a lack of memory to light before any block is requested.
    // Retry repeats the reservation; a registration without samples skips the loop.
    while (total != 0) {
        try {
            sampleCodes.reserve(std::size_t(total));  // filled as the blocks arrive
            break;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        if (ui::ask(
                QStringLiteral("Not enought memory available. Try to close some windows or applications and retry."),
                {}, ui::Buttons::RetryCancel, ui::Icon::None) != ui::Answer::Retry)
            return fail(errorMessage);
    }
    // A range of 0 to 0 would turn the bar into a busy indicator.
    if (total != 0)
        transfer_Progress->setRange(0, int(total));  // 4n fits: the header fill refuses 8n beyond 31 bits

    // The same flag selects the command here and the request layout below; the two must agree.
    const bool large = GLOBAL::LargeRegistration;
    const std::int16_t command = large ? LongMemoryCommand : ShortMemoryCommand;
    prot::transact(command, firstRequest);  // the instrument expects it; the reply is not used

    memoryblocks::Cursor cursor;
    cursor.total = total;
    // The codes received are the loop's only counter, so a block counts once takeReply has stored
    // its samples.
    while (std::int64_t(sampleCodes.size()) < total) {
        const std::int64_t count = memoryblocks::nextCount(cursor, std::int64_t(sampleCodes.size()));
        const QByteArray blockRequest = memoryblocks::request(part, cursor.position, count, large);
        // Lets a waiting click on Cancel or a close reach its handler, so this must come before
        // the test.
        ui::doEvents(0);
        if (cancelRequested)
            return fail(cancelMessage);
        // Each attempt repeats the same request. The count is not reset by Retry, so once the
        // silent attempts are used up every further failure asks again.
        for (int attempt = 1;; ++attempt) {
            const prot::CommandResult block = prot::transact(command, blockRequest);
            if (block && memoryblocks::takeReply(*block, cursor, sampleCodes))
                break;
            // With the link down (the port failed, the modem hung up) no attempt can succeed.
            if (block.failure() == prot::CommandFailure::Disconnected)
                return fail(errorMessage);
            if (attempt >= memoryblocks::SilentAttempts &&
                ui::ask(QStringLiteral("Data transfer error, try again ?"), {}, ui::Buttons::RetryCancel,
                        ui::Icon::None) != ui::Answer::Retry)
                return fail(errorMessage);
        }
        setProgress(std::int64_t(sampleCodes.size()));
        // Paints at once instead of waiting for the next round of event handling.
        repaint();
    }

    // Reached only with all samples in memory, so a cancelled or failed download never touches the
    // file.
    const std::uint8_t written = histogram ? File_operations::writeHistogramFile(header, sampleCodes, full_filename)
                                           : File_operations::writeEventFile(header, sampleCodes, full_filename);
    // An event without samples makes no file, and says nothing; any other unwritten file is an error.
    if (written == File_operations::NotWritten && (histogram || total != 0))
        return fail(errorMessage);
    setProgress(0);
}
