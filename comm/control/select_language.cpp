/*
 * Lists the language files and switches the program to the one picked. The list is read once, when
 * the dialog is built, while each showing centres the window and notes the language file then in
 * use. OK tries the picked file and goes back to the noted one if that fails, so the note must be
 * taken before OK can run; Cancel leaves the language alone.
 */
#include "comm/control/select_language.h"

#include "comm/control/mainform.h"
#include "platform/paths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

using shared_language_muck::get_language_text;

select_language::select_language(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("select_language"));
    setModal(true);
    file_list = new QListWidget(this);
    ok_butt = new QPushButton(this);
    cancel_butt = new QPushButton(this);
    file_list->setObjectName(QStringLiteral("file_list"));
    ok_butt->setObjectName(QStringLiteral("ok_butt"));
    cancel_butt->setObjectName(QStringLiteral("cancel_butt"));
    // With auto-default off, Enter in the list presses neither button.
    ok_butt->setAutoDefault(false);
    cancel_butt->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_butt);
    buttons->addWidget(cancel_butt);
    auto* all = new QVBoxLayout(this);
    all->addWidget(file_list);
    all->addLayout(buttons);
    resize(300, 240);
    connect(ok_butt, &QPushButton::clicked, this, [this] { ok_butt_Click(); });
    connect(cancel_butt, &QPushButton::clicked, this, [this] { cancel_butt_Click(); });
    connect(file_list, &QListWidget::itemDoubleClicked, this, [this] { file_list_DblClick(); });
    // Comes last, since it fills the list and sets the button texts, and so needs the widgets made
    // above.
    Form_Load();
}

void select_language::Form_Load()
{
    file_list->clear();
    // Bare file names sorted by name; ok_butt_Click puts the folder back in front.
    file_list->addItems(QDir(paths::languageFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name));
    Form_Resize();
    load_language();
}

void select_language::load_language()
{
    setWindowTitle(
        get_language_text(QStringLiteral("Language"), QStringLiteral("caption"), QStringLiteral("Select Language")));
    ok_butt->setText(get_language_text(QStringLiteral("General"), QStringLiteral("ok"), QStringLiteral("&OK")));
    cancel_butt->setText(
        get_language_text(QStringLiteral("General"), QStringLiteral("cancel"), QStringLiteral("&Cancel")));
}

void select_language::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Resize();
    Form_Activate();
}

void select_language::Form_Activate()
{
    previousLanguageFile = shared_language_muck::languageFilePath();
}

void select_language::ok_butt_Click()
{
    const QListWidgetItem* item = file_list->currentItem();
    // A current row counts only while it is also selected; otherwise the name is empty and the
    // path ends at the slash.
    const QString selected = item && item->isSelected() ? item->text() : QString();
    const QString path = paths::languageFolder() + QLatin1Char('/') + selected;
    if (!shared_language_muck::change_language(path))
        shared_language_muck::change_language(previousLanguageFile);
    // The dialog closes as accepted whether the new file or the previous one was loaded.
    accept();
}

void select_language::file_list_DblClick()
{
    ok_butt_Click();
}

void select_language::cancel_butt_Click()
{
    reject();
}

// Centres the dialog over the main window when that is visible and neither maximised nor
// minimised, else on the free area of the screen. With a main window at left 100 and 800 wide, a
// dialog 300 wide goes to 100 + 400 - 150 = 350.
void select_language::Form_Resize()
{
    if (windowState() != Qt::WindowNoState)
        return;
    const mainform* main = mainform::instance();
    QRect area;
    if (main && main->isVisible() && main->windowState() == Qt::WindowNoState)
        area = main->frameGeometry();
    else if (screen())
        area = screen()->availableGeometry();
    if (area.isValid())
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
}
