#pragma once
// "Modem Advanced Info": what the program read from the registry store for the modem chosen in the PC setup,
// seventeen rows of a caption and a text box. Text only: nothing typed into it is read back or stored.
#include "comm/instruments/shared_language_muck.h"
#include "comm/link/modem_discovery.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <array>

class ModemParms : public QDialog, public shared_language_muck::LanguageAware {
public:
    static constexpr int Rows = 17;

    explicit ModemParms(QWidget* parent = nullptr);

    // The window caption and the row captions: fixed texts, no language file.
    void load_language() override;
    // Writes the modem variables into the rows, centres the window and shows it modally.
    void view_info();
    void Form_Load();
    void Form_Resize();

    // The rows' values, in row order, numbers in plain digits.
    static QStringList values(const shared_modem_muck::ModemVariables& modem);

    std::array<QLabel*, Rows> Label1{};
    std::array<QLineEdit*, Rows> Text1{};
};
