#pragma once
// A program folder with the language files, an empty registry store and settings, a user's home folder of its
// own apart from the program folder (the default data folder goes there; data in the program folder would draw
// a warning at every folder scan), and every window and global of the control side back at its start.
#include "comm/control/instrdbase.h"
#include "comm/control/mainform.h"
#include "comm/control/setups.h"
#include "comm/instruments/shared_language_muck.h"
#include "comm/link/linkstate.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/pathutil.h"
#include "maincontrols.h"
#include "platform/registry.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class ControlHome : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_TRUE(user_.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", userHome().toLocal8Bit());
        installLanguageFiles();
        registry::setStorePath(path("registry.reg"));
        resetGlobals();
        shared_language_muck::change_language(path("language/english.txt"));
    }
    void TearDown() override
    {
        InstrDBase::release();
        Setups::release();
        registry::setStorePath({});
        resetGlobals();
        qputenv("HOME", oldHome);
        TestHome::TearDown();
    }
    static void resetGlobals()
    {
        prot::resetLinkState();
        shared_modem_muck::resetModemState();
        GLOBAL::DontShowAppPathWarning = false;
        mainform::DebugSetting = false;
        Setups::LowProtocolLevel = false;
        registration_list::reset();
    }
    QString userHome() const { return user_.path(); }
    QString userPath(const QString& name) const { return user_.filePath(name); }

    QTemporaryDir user_;
    QByteArray oldHome;

    // A store holding the modem class key with two modems, and an unrelated class before it.

    void writeTwoModemStore()
    {
        writeFile(path("registry.reg"),
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E978}]\r\n"
                  "\"Class\"=\"Ports\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}]\r\n"
                  "\"Class\"=\"Modem\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}\\0000]\r\n"
                  "\"DeviceType\"=hex:01\r\n"
                  "\"DCB\"=hex:1c,00,00,00,00,e1,00,00,11,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
                  "\"Model\"=\"Standard 56000 bps V90 Modem\"\r\n"
                  "\"AttachedTo\"=\"COM2\"\r\n"
                  "\"Reset\"=\"ATZ\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}\\0000\\Init]\r\n"
                  "\"1\"=\"AT&F\"\r\n\"2\"=\"ATE0V1\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}\\0000\\Settings]\r\n"
                  "\"ErrorControl_Forced\"=\"\\\\N4\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}\\0001]\r\n"
                  "\"DeviceType\"=hex:01\r\n"
                  "\"DCB\"=hex:1c,00,00,00,80,25,00,00\r\n"
                  "\"Model\"=\"Siemens GSM Terminal MC35i with a long name\"\r\n"
                  "\"AttachedTo\"=\"/dev/ttyUSB0\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}\\0001\\Init]\r\n"
                  "\"1\"=\"AT\"\r\n");
    }
};
