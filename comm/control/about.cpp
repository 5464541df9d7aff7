/*
 * Shows the product name, the version line and two clickable addresses in a modal box. The
 * constructor builds the labels and the button, then runs Form_Load, which composes the version
 * number and file date into versionTextValue before load_language joins the translated word to it.
 * A language change can therefore call load_language again without working out the version anew.
 * Clicks on the two link labels come in through eventFilter, which hands them to the matching
 * click handler.
 */
#include "comm/control/about.h"

#include "platform/paths.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

const QString About::SupportMail = QStringLiteral("support@tellurix.example");
const QString About::WebAddress = QStringLiteral("https://www.tellurix.example");

About::About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setModal(true);
    Label8 = new QLabel(QStringLiteral("Tellurix PC"), this);
    QFont big = Label8->font();
    big.setPointSize(20);
    big.setBold(true);
    Label8->setFont(big);
    Label9 = new QLabel(QStringLiteral("Version X.X.X   YYYY-MM-DD"), this);
    Label5 = new QLabel(QStringLiteral("E-mail:"), this);
    Label1 = new QLabel(SupportMail, this);
    Web_Label = new QLabel(QStringLiteral("Web:"), this);
    Web_Address = new QLabel(WebAddress, this);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    const struct {
        QObject* o;
        const char* n;
    } names[] = {{Label8, "Label8"},       {Label9, "Label9"},           {Label5, "Label5"},    {Label1, "Label1"},
                 {Web_Label, "Web_Label"}, {Web_Address, "Web_Address"}, {Command1, "Command1"}};
    for (const auto& n : names)
        n.o->setObjectName(QLatin1String(n.n));
    for (QLabel* link : {Label1, Web_Address}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        QPalette p = link->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(p);
        link->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the dialog watches the events of both link labels
        // itself; eventFilter tells them apart by pointer.
        link->installEventFilter(this);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Web_Label, 1, 0);
    grid->addWidget(Web_Address, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label8, 0, Qt::AlignHCenter);
    all->addWidget(Label9, 0, Qt::AlignHCenter);
    all->addSpacing(12);
    all->addLayout(grid);
    all->addSpacing(8);
    all->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // This comes last because load_language writes to Label9, which must exist by then.
    Form_Load();
}

QString About::versionText(const QString& version, const QDate& fileDate)
{
    // An invalid date, as from a file that does not exist, formats as an empty text and leaves the
    // version followed by the blanks.
    return version + QStringLiteral("      ") + fileDate.toString(QStringLiteral("yyyy-MM-dd"));
}

QString About::programFile()
{
    const QString installed = paths::programFile(QStringLiteral("TellurixPC"));
    return QFileInfo(installed).isFile() ? installed : QCoreApplication::applicationFilePath();
}

QString About::programVersion()
{
    QStringList parts;
    // Going through a number drops leading zeros and turns a part that is no number into 0:
    // "2.01.0005" gives 2, 1 and 5, and an empty version gives a single 0.
    for (const QString& p : QCoreApplication::applicationVersion().split(QLatin1Char('.')))
        parts << QString::number(p.toInt());
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

void About::Form_Load()
{
    versionTextValue = versionText(programVersion(), QFileInfo(programFile()).lastModified().date());
    load_language();
}

void About::load_language()
{
    version = shared_language_muck::get_language_text(QStringLiteral("about"), QStringLiteral("version"),
                                                      QStringLiteral("Version"));
    Label9->setText(version + QLatin1Char(' ') + versionTextValue);
}

void About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size is final once the base class has handled the event. The area's own left and top are
    // added because a second screen need not start at 0: a dialog 400 wide on an area 1920 wide
    // starting at 1920 goes to 1920 + 760 = 2680.
    if (windowState() == Qt::WindowNoState && screen()) {
        const QRect area = screen()->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

bool About::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label1)
            Label1_Click();
        else if (watched == Web_Address)
            Web_Address_Click();
    }
    // The click is watched, not swallowed; the label still gets the event unless the base class
    // filters it.
    return QDialog::eventFilter(watched, event);
}

void About::Command1_Click()
{
    accept();
}

void About::Label1_Click()
{
    // A link that cannot be opened is not reported.
    shell::openMail(SupportMail, QStringLiteral("Tellurix PC support, program version ") + versionTextValue);
}

void About::Web_Address_Click()
{
    shell::openUrl(QUrl(WebAddress));
}
