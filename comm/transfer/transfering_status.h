#pragma once
// The transfer window: downloads one registration (an event or a histogram) from the instrument's memory
// block by block, shows the progress, and writes the event file or the histogram file. Modeless; its
// Cancel button stops the transfer before the next block.
#include "comm/instruments/shared_language_muck.h"
#include "comm/transfer/transferhost.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class transfering_status : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit transfering_status(const TransferHost& host, QWidget* parent = nullptr);
    ~transfering_status() override;

    // Transfers registration entry idx into full_filename (extension included); filename is the name shown.
    // The outcome is the file, or a message saying that none was created. An earlier file of that name stays
    // as it was until the new one is complete.
    void Transfer_event(int idx, const QString& full_filename, const QString& filename);

    void load_language() override;
    void transfer_cancel_Click();

    QLabel* message;
    QLabel* message2;
    QProgressBar* transfer_Progress;
    QPushButton* transfer_cancel;

    bool cancelRequested = false;
    QString cancelMessage;
    QString errorMessage;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void fail(const QString& text);
    void setProgress(std::int64_t value);

    const TransferHost& host_;
    bool running_ = false;
};
