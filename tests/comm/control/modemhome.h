#pragma once
// The main window on a modem link: the simulated instrument behind the simulated AT modem on a pseudo-terminal,
// COM1 naming it, the window's port passing bytes over the pty and taking carrier detect and DTR from the modem,
// and a registry store holding the modem (number 0000, on COM1), chosen in the PC setup. The link clock and the
// modem's delays run ten times faster than real time: an AT command's 4 s wait is 0.4 s of real time.
#include "connectedhome.h"

#include "comm/control/setups.h"
#include "common/modemport.h"

class ModemHome : public ConnectedHome {
protected:
    static constexpr double LinkRate = 10;

    sim::Config simConfig() const override
    {
        sim::Config config = ConnectedHome::simConfig();
        sim::ModemConfig modem;
        modem.timeScale = LinkRate;
        config.modem = modem;
        return config;
    }
    double linkRate() const override { return LinkRate; }

    void SetUp() override
    {
        ConnectedHome::SetUp();
        if (HasFatalFailure())
            return;
        auto line = std::make_unique<ModemPtyPort>(*simulator->modem());
        port = line.get();
        main->session().MSComm1 = std::move(line);
        prot::setPort(port);
        writeModemStore(19200);
        InstrDBase::instance().setPhoneNumber("5551234");
        Setups::instance().DialPrefixText = "9,";
        main->set_debug(true);  // the connection dialog opens the debug log
    }

    sim::Modem& modem() const { return *simulator->modem(); }

    // The store with one modem: its DCB rate, model and port, and initialisation strings that set E0 and V1.
    void writeModemStore(std::uint32_t rate, const QByteArray& model = "Test 56k Modem",
                         const QByteArray& attachedTo = "COM1")
    {
        QByteArray dcb = "1c,00,00,00";
        for (int i = 0; i < 4; ++i)
            dcb += "," + QByteArray::number((rate >> (8 * i)) & 0xFF, 16).rightJustified(2, '0');
        dcb += QByteArray(",00").repeated(20);
        const QByteArray key = "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}";
        writeFile(path("registry.reg"),
                  key + "]\r\n\"Class\"=\"Modem\"\r\n" + key + "\\0000]\r\n\"DeviceType\"=hex:01\r\n\"DCB\"=hex:" +
                      dcb + "\r\n\"Model\"=\"" + model + "\"\r\n\"AttachedTo\"=\"" + attachedTo + "\"\r\n" + key +
                      "\\0000\\Init]\r\n\"1\"=\"AT&F\"\r\n\"2\"=\"ATE0V0<cr>\"\r\n" + key +
                      "\\0000\\Settings]\r\n\"ErrorControl_Forced\"=\"\\\\N4\"\r\n" + key +
                      "\\0000\\Settings\\Init]\r\n\"1\"=\"S7=60\"\r\n");
    }

    // A connection attempt as the Connect button starts it, on a link kind no control of the program stores.
    // True once the attempt is over (its dialog gone) and the window idle.
    bool attempt(const QString& linkKind = QStringLiteral("MODEM"), int ms = 60000)
    {
        dialingSeen = false;
        captions.clear();
        surfaces.clear();
        const auto tick = onTick;
        onTick = [this, tick] {
            if (Dialing* d = Dialing::current()) {
                dialingSeen = true;
                if (surfaces.isEmpty() || surfaces.last() != d->surface->text())
                    surfaces << d->surface->text();
                captions << d->windowTitle();
            }
            if (tick)
                tick();
        };
        QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
        prot::state.LinkKind = linkKind;  // before Timer1 serves the request
        const bool over = waitFor([this] { return dialingSeen && !Dialing::current() && !main->busy(); }, ms);
        onTick = tick;
        return over;
    }
    bool modemConnect()
    {
        return attempt() && waitFor([this] {
                   return main->session().ConnectedState && controls().inst_event_list->count() > 0 &&
                          main->session().SettingsReadMask == 2 && !main->busy();
               });
    }
    // The largest number of seconds the count-down caption showed.
    int longestCountDown() const
    {
        int most = -1;
        for (const QString& c : captions)
            if (c.startsWith(QStringLiteral("Dialing, timeout in")))
                most = std::max(most, c.mid(19).chopped(1).trimmed().toInt());
        return most;
    }
    QByteArray debugLog() const { return readFile(path("debug.tmp")); }

    ModemPtyPort* port = nullptr;
    bool dialingSeen = false;
    QStringList surfaces;  // the texts the dialog printed on itself, as they changed
    QStringList captions;
};
