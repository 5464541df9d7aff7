/*
 * Lays out a fixed-size modal dialog and sends its four buttons to one click handler, which sets
 * the flags and closes the window through accept(). Since the buttons are all accepted alike, the
 * dialog result does not tell the choices apart, and the caller reads the flags. Showing the
 * window sets the skip flag again unless all further names were already accepted, so closing it
 * without a button counts as skipping.
 */
#include "comm/transfer/saveas.h"

#include "platform/twips.h"

#include <QShowEvent>

using shared_language_muck::get_language_text;

namespace {

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width), twips::toPixels(height));
}

}  // namespace

saveAs::saveAs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("saveAs"));
    setWindowTitle(QStringLiteral("Save As"));
    setModal(true);
    caption_label = new QLabel(QStringLiteral("Save event nr # as :"), this);
    filename = new QLineEdit(this);
    Text1 = new QLineEdit(QStringLiteral(" .tellurix"), this);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    caption_label->setObjectName(QStringLiteral("caption_label"));
    filename->setObjectName(QStringLiteral("filename"));
    Text1->setObjectName(QStringLiteral("Text1"));
    const char* captions[4] = {"Cancel this", "OK", "Ok to All", "Cancel All"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(captions[i]), this);
        // The index is the button's place in captions, the case number in transfer_cancel_ok_Click
        // and part of the object name, so the three must change together.
        b->setObjectName(QStringLiteral("transfer_cancel_ok(%1)").arg(i));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { transfer_cancel_ok_Click(i); });
        transfer_cancel_ok[std::size_t(i)] = b;
    }
    transfer_cancel_ok[1]->setDefault(true);  // Enter in the name box saves
    place(caption_label, 150, 165, 3165, 285);
    place(filename, 150, 465, 2445, 330);
    place(Text1, 2475, 465, 825, 330);
    place(transfer_cancel_ok[1], 150, 960, 1260, 375);
    place(transfer_cancel_ok[0], 2040, 960, 1260, 375);
    place(transfer_cancel_ok[2], 150, 1470, 1260, 375);
    place(transfer_cancel_ok[3], 2040, 1470, 1260, 375);
    // The name box reaches to 150 + 2445 = 2595 twips, past this box's left edge at 2475, so the
    // stacking decides what shows between them.
    Text1->raise();
    setFixedSize(twips::toPixels(3480), twips::toPixels(2040));
    load_language();
}

saveAs::~saveAs() = default;

void saveAs::load_language()
{
    setWindowTitle(get_language_text(QStringLiteral("SaveAs"), QStringLiteral("caption"), QStringLiteral("Save as")));
    transfer_cancel_ok[0]->setText(
        get_language_text(QStringLiteral("General"), QStringLiteral("cancel2"), QStringLiteral("CANCEL")));
    transfer_cancel_ok[1]->setText(
        get_language_text(QStringLiteral("General"), QStringLiteral("ok2"), QStringLiteral("OK")));
    eFileName = get_language_text(QStringLiteral("SaveAs"), QStringLiteral("eFileName"),
                                  QStringLiteral("Please enter a file name without \"/\" and \"\\\"."));
}

void saveAs::Restart()
{
    cancelThis_ = true;
    cancelAll_ = false;
    okToAll_ = false;
}

bool saveAs::nameAcceptable(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

void saveAs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void saveAs::Form_Activate()
{
    // After "Ok to All" the flag stays as the click left it; setting it here would turn a blanket
    // yes into a skip.
    if (!okToAll_)
        cancelThis_ = true;
    load_language();
    filename->setFocus();
    filename->selectAll();
}

void saveAs::transfer_cancel_ok_Click(int Index)
{
    switch (Index) {
    case 0: cancelThis_ = true; break;
    case 1: cancelThis_ = false; break;
    case 2:
        cancelThis_ = false;
        okToAll_ = true;
        break;
    case 3:
        // cancelThis_ is false here too, so a caller that looked at it alone would save the name;
        // cancelAll_ has to be tested as well.
        cancelThis_ = false;
        cancelAll_ = true;
        break;
    default: return;
    }
    accept();  // hides the window and ends its modal showing
}
