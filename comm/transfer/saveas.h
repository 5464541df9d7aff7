#pragma once
// The small modal window in which the operator confirms or changes the name of each registration a transfer
// is about to save: save this one, skip it, save it and all further ones without asking, or stop the
// transfer. It saves nothing itself; the transfer start reads its three flags.
#include "comm/instruments/shared_language_muck.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

class saveAs : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit saveAs(QWidget* parent = nullptr);
    ~saveAs() override;

    // The flags keep their values between showings until Restart.
    bool cancelThis() const { return cancelThis_; }
    void setCancelThis(bool value) { cancelThis_ = value; }
    bool cancelAll() const { return cancelAll_; }
    void setCancelAll(bool value) { cancelAll_ = value; }
    bool okToAll() const { return okToAll_; }
    void setOkToAll(bool value) { okToAll_ = value; }
    void load_language() override;
    void Restart();

    // A name the data folder can take: not blank, and no path separator or NUL (it would write elsewhere).
    static bool nameAcceptable(const QString& name);

    void transfer_cancel_ok_Click(int Index);

    QLabel* caption_label;
    QLineEdit* filename;
    QLineEdit* Text1;
    std::array<QPushButton*, 4> transfer_cancel_ok{};  // 0 Cancel this, 1 OK, 2 Ok to All, 3 Cancel All

    QString eFileName;  // shown when a typed name is refused

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();

    bool cancelThis_ = true;
    bool cancelAll_ = false;
    bool okToAll_ = false;
};
