// TellurixPC: the communication program.
#include "comm/control/mainform.h"
#include "comm/instruments/shared_language_muck.h"
#include "comm/link/modem_discovery.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TellurixPC"));
    QApplication::setApplicationVersion(QStringLiteral(TELLURIX_VERSION));
    mainform window;
    window.load_settings();
    shared_modem_muck::init_modem_messages();
    shared_language_muck::change_language(SettingsStore().get(
        QStringLiteral("LanguageFile"), paths::languageFolder() + QStringLiteral("/english.txt")));
    window.show();
    const int result = app.exec();
    window.save_settings();
    return result;
}
