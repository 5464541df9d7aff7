#pragma once
// The print preview window: the printout that the print-options dialog describes, in a pane filling the
// screen. It owns a second print device beside the dialog's.
#include <QDialog>

#include "platform/printdevice.h"

class QFrame;
class QPushButton;

class preview_form : public QDialog {
    Q_OBJECT
public:
    preview_form();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void close_Click();

    PrintDevice vp;
    QFrame* pane;  // where the device's pages are shown
    QPushButton* print_butt;
    QPushButton* close_;  // the control "close"

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
