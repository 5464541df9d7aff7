#pragma once
// The language chooser: the ".txt" files of the language folder; OK (or a double click) switches the program
// to the chosen one, and back to the file in use when the chosen one cannot be read.
#include "comm/instruments/shared_language_muck.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class select_language : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit select_language(QWidget* parent = nullptr);

    void load_language() override;
    void Form_Load();
    void Form_Activate();
    void ok_butt_Click();
    void file_list_DblClick();
    void cancel_butt_Click();
    void Form_Resize();

    QListWidget* file_list;
    QPushButton* ok_butt;
    QPushButton* cancel_butt;

    QString previousLanguageFile;

protected:
    void showEvent(QShowEvent* event) override;
};
