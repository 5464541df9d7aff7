/*
 * Shows one modem's settings as a modal grid of captions and text boxes. The constructor builds
 * the rows and sets the fixed captions; view_info then copies the shared modem variables into the
 * boxes at each showing. Caption and value are matched by row number alone, so the caption table
 * and the list made by values() must keep the same order and length.
 */
#include "comm/control/modemparms.h"

#include "comm/control/mainform.h"

#include <QGridLayout>

namespace {

// Row i captions element i of values(): 3 single values, 4 init strings, 4 setinit strings and 6
// more single values make the 17 rows.
const char* const RowCaptions[ModemParms::Rows] = {"nr",       "model",    "forceEC",  "init1",    "init2",    "init3",
                                                   "init4",    "setinit1", "setinit2", "setinit3", "setinit4", "compr",
                                                   "flowhard", "xport",    "devtype",  "reset",    "baudrate"};

}  // namespace

ModemParms::ModemParms(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModemParms"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < Rows; ++i) {
        Label1[std::size_t(i)] = new QLabel(this);
        Text1[std::size_t(i)] = new QLineEdit(this);
        Label1[std::size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Text1[std::size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[std::size_t(i)]->setMinimumWidth(260);
        grid->addWidget(Label1[std::size_t(i)], i, 0);
        grid->addWidget(Text1[std::size_t(i)], i, 1);
    }
    grid->setColumnStretch(1, 1);
    Form_Load();
}

void ModemParms::load_language()
{
    setWindowTitle(QStringLiteral("Modem Advanced Info"));
    for (int i = 0; i < Rows; ++i)
        Label1[std::size_t(i)]->setText(QLatin1String(RowCaptions[i]));
}

void ModemParms::Form_Load()
{
    load_language();
    Form_Resize();
}

void ModemParms::Form_Resize()
{
    adjustSize();
    mainform::centreDialog(*this);
}

QStringList ModemParms::values(const shared_modem_muck::ModemVariables& modem)
{
    QStringList v{modem.ModemNumber, modem.ModemModel, modem.ModemForceEC};
    v << QStringList(modem.ModemInit.begin(), modem.ModemInit.end());
    v << QStringList(modem.ModemSetInit.begin(), modem.ModemSetInit.end());
    v << modem.ModemCompression << modem.ModemFlowHard << modem.ModemPort << QString::number(modem.ModemDeviceType)
      << modem.ModemReset << QString::number(modem.baudRate());
    return v;
}

void ModemParms::view_info()
{
    // The loop below reads Rows elements, so values() must deliver at least 17.
    const QStringList shown = values(shared_modem_muck::modem);
    for (int i = 0; i < Rows; ++i)
        Text1[std::size_t(i)]->setText(shown[i]);
    // Sizing and centring come first because exec() returns only when the window is closed.
    Form_Resize();
    exec();
}
