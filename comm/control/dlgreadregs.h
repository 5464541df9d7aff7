#pragma once
// The small modal window shown while the registration list is read: its activation runs the read, Cancel stops
// it between blocks. Fixed English texts; it stays loaded, hidden, after its first use.
#include "comm/instruments/shared_language_muck.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class mainform;

class dlgReadRegs : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit dlgReadRegs(mainform* owner);

    bool CancelReadRegs() const { return cancelReadRegs; }
    void load_language() override {}  // no language texts
    void Form_Load();
    void Form_Activate();
    void btnCancel_Click();
    void reject() override;

    QLabel* lblMessage;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    mainform* owner;
    bool cancelReadRegs = false;
};
