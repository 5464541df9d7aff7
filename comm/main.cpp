// TellurixPC: the communication program. The main window is its start-up object: loading it starts the
// program, and closing it (or File/Exit) writes the settings and ends it.
#include "comm/control/mainform.h"

#include <QApplication>
#include <QLoggingCategory>

#include "platform/ui_desktop.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The programs' own notes are for developers; QT_LOGGING_RULES turns them on again.
    QLoggingCategory::setFilterRules(QStringLiteral("tellurix.*.debug=false\ntellurix.*.info=false"));
    QApplication::setApplicationName(QStringLiteral("TellurixPC"));
    QApplication::setApplicationVersion(QStringLiteral(TELLURIX_VERSION));
    ui::useDesktopDialogs();
    mainform window;
    window.Form_Load();
    window.show();
    return app.exec();
}
