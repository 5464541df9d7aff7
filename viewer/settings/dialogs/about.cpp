/*
 * Builds a dialog of fixed size with widgets at fixed positions and opens mail or a web page from
 * two labels that act as links. The constructor creates and places the widgets and installs the
 * dialog as event filter on the link labels. From then on eventFilter turns a left-button release
 * on one of them into its click method, which hands the address to the shell. Each time the box is
 * shown or activated, event centres the title again.
 */
#include "viewer/settings/dialogs/about.h"

#include "platform/shell.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

// The two addresses are both the visible text of the link labels and the target of their clicks,
// so what is shown and what is opened stay the same.
const QString About::supportAddress = QStringLiteral("support@tellurix.example");
const QString About::webAddress = QStringLiteral("https://www.tellurix.example");

namespace {

QFont serifTitleFont()
{
    QFont f(QStringLiteral("Times New Roman"));
    // The later families are fallbacks for systems without the first; the style hint guides the
    // choice when none of them is installed.
    f.setFamilies(
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(20.25);
    f.setBold(true);
    return f;
}

QFont sansFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(12);
    return f;
}

// Only the look of a link: the label holds plain text and reports no click by itself, so the
// caller has to watch its mouse events.
QLabel* linkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    // WindowText is the palette role a label draws its text in.
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

About::About()
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QString());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    fraAll = new QGroupBox(this);
    fraAll->setGeometry(8, 4, 444, 236);
    lblAppTitle = new QLabel(fraAll);
    lblAppTitle->setFont(serifTitleFont());
    versionLabel = new QLabel(QStringLiteral("Version "), fraAll);
    versionLabel->setFont(sansFont());
    compiledate = new QLabel(QStringLiteral("YYYY-MM-DD"), fraAll);
    compiledate->setFont(sansFont());
    Label15 = new QLabel(QStringLiteral("Tellurix vibration monitoring software"), fraAll);
    Label5 = new QLabel(QStringLiteral("E-mail:"), fraAll);
    Label1 = linkLabel(supportAddress, fraAll);
    Web_Label = new QLabel(QStringLiteral("Web:"), fraAll);
    Web_Address = linkLabel(webAddress, fraAll);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);

    lblAppTitle->setGeometry(10, 20, 424, 40);
    lblAppTitle->setAlignment(Qt::AlignCenter);
    versionLabel->setGeometry(24, 72, 336, 24);
    compiledate->setGeometry(24, 98, 336, 24);
    Label15->setGeometry(24, 136, 336, 20);
    Label5->setGeometry(24, 168, 60, 20);
    Label1->setGeometry(90, 168, 280, 20);
    Web_Label->setGeometry(24, 194, 60, 20);
    Web_Address->setGeometry(90, 194, 280, 20);
    Command1->setGeometry(360, 248, 92, 28);
    // The frame ends at 8 + 444 = 452, as the button does at 360 + 92, which leaves a margin of 8
    // on the right; the button's lower edge is at 248 + 28 = 276, which leaves 10 below.
    setFixedSize(460, 286);

    fraAll->setObjectName(QStringLiteral("fraAll"));
    lblAppTitle->setObjectName(QStringLiteral("lblAppTitle"));
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    compiledate->setObjectName(QStringLiteral("compiledate"));
    Label15->setObjectName(QStringLiteral("Label15"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Web_Label->setObjectName(QStringLiteral("Web_Label"));
    Web_Address->setObjectName(QStringLiteral("Web_Address"));
    Command1->setObjectName(QStringLiteral("Command1"));

    // A QLabel has no clicked signal, so the mouse events of both links are routed through
    // eventFilter.
    Label1->installEventFilter(this);
    Web_Address->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &About::Command1_Click);
}

void About::Form_Load()
{
    // Centred on the screen, and whole on it: not under a task bar.
    if (windowState() == Qt::WindowNoState) {
        // Without a screen the pointer is null and the box stays where it is.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            windowplace::moveOver(*this, screen->geometry());
    }
}

void About::Form_Activate()
{
    // With the sizes from the constructor this gives (444 - 424) / 2 = 10, the place the title
    // already has; it moves only when a width has changed since.
    lblAppTitle->move((fraAll->width() - lblAppTitle->width()) / 2, lblAppTitle->y());
}

void About::Command1_Click()
{
    // Hidden, not destroyed: the widgets and their texts are kept for the next time the box is
    // shown.
    hide();
}

QString About::mailLink()
{
    // The subject is the same text that Label1_Click passes to the shell, so a change to one
    // belongs in the other too.
    return QStringLiteral("mailto:") + supportAddress + QStringLiteral("?subject=") +
           WithOrWithoutAnalysis::editionTitle() + QStringLiteral(" support, program version ") + Global::versionText;
}

void About::Label1_Click()
{
    // Here the address and the subject go to the shell as two arguments, not as one mailto text.
    shell::openMail(supportAddress, WithOrWithoutAnalysis::editionTitle() +
                                        QStringLiteral(" support, program version ") + Global::versionText);
}

void About::Web_Address_Click()
{
    shell::openUrl(QUrl(webAddress));
}

bool About::event(QEvent* e)
{
    // Show also covers a box that appears without becoming the active window, and WindowActivate a
    // return to one that stayed open.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Form_Activate();
    return QDialog::event(e);
}

bool About::eventFilter(QObject* watched, QEvent* e)
{
    // The type is tested first, because the cast to QMouseEvent is valid only for a mouse event.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == Label1)
            Label1_Click();
        else if (watched == Web_Address)
            Web_Address_Click();
    }
    // A handled release is not swallowed here; it goes on to the base class like every other
    // event.
    return QDialog::eventFilter(watched, e);
}
