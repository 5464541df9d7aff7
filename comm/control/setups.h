#pragma once
// The PC setup dialog: how the PC reaches the instrument (the port of the null-modem cable, an installed
// modem, dial prefix, alternative modem initialisation, maximum baud rate) and three options (low protocol
// level, debug mode, no application-path warning). One form object for the whole run: its choices last
// until the program ends; the dialog reloads its controls from them each time it opens.
#include "comm/instruments/shared_language_muck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

class ModemParms;

class Setups : public QDialog, public shared_language_muck::LanguageAware {
public:
    static Setups& instance();
    static bool exists();
    static void release();

    // The choices the link set-up reads.
    std::int16_t SelectedModem = 0;  // number of the chosen modem (its subkey number)
    std::int16_t NullSel = 1;        // port number 1..9 of the null-modem link
    QString MaxBaudText;
    QString DialPrefixText;  // put after "ATDT" when dialling
    QString AltModemInitText;
    // Kept while the program runs and shown again when the dialog reloads.
    static bool LowProtocolLevel;

    void load_language() override;
    void showModal();  // loads the dialog and shows it modally

    // Controls. The null-modem list is called NullSelList here (object name "NullSel"), since NullSel is the
    // chosen port number. Each entry names the device its port opens; NullDevice chooses that device among
    // those the system reports and those already named for a port.
    QGroupBox* NullFrame;
    QComboBox* NullSelList;
    QLabel* NullDeviceLabel;
    QComboBox* NullDevice;
    QGroupBox* ModemFrame;
    QComboBox* ModemSel;
    QPushButton* ModParms;
    QGroupBox* Frame3;
    QLabel* Label3;
    QLineEdit* Text4;
    QLabel* Label2;
    QLineEdit* Text6;
    QLabel* Label1;
    QLineEdit* Text1;
    QCheckBox* LowProtoButton;
    QCheckBox* DebugButton;
    QCheckBox* chkPathWarning;
    QPushButton* SetupExit;

    // Handlers.
    void chkPathWarning_Click();
    void DebugButton_Click();
    void Form_Activate();
    void Form_Load();
    void Form_Unload();
    void LowProtoButton_Click();
    void ModemSel_Click();
    void ModParms_Click();  // the chosen modem's details
    void NullSel_Click();
    void NullDevice_Click();  // stores the chosen device for the chosen port; the port number stays
    void SetupExit_Click();
    void Text1_LostFocus();
    void Text4_Change();
    void Text6_Change();

    bool NoModem() const { return NoModem_; }
    ModemParms& modemParmsWindow();  // the modem information view, created on first use

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Setups();
    void centre();
    void fillDevices();     // NullDevice's entries, the current port's device selected
    void showPortDevice();  // selects the device of port NullSel in NullDevice

    QString NoModemText1, NoModemText2, ModemNotFoundText;
    ModemParms* modemParms_ = nullptr;
    std::int32_t ModemIndex = 0;
    bool NoModem_ = false;
    bool loaded_ = false;
    bool filling_ = false;
};
