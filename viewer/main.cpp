// TellurixEvent: the event viewer. The program is its main window: loading it starts everything, closing it
// ends the program.
#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>

#include "platform/ui_desktop.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/forms.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The programs' own notes are for developers; QT_LOGGING_RULES turns them on again.
    QLoggingCategory::setFilterRules(QStringLiteral("tellurix.*.debug=false\ntellurix.*.info=false"));
    QApplication::setApplicationName(QStringLiteral("TellurixEvent"));
    ui::useDesktopDialogs();
    // The whole argument text, as one line: the file name may hold blanks and come in double quotes.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    zeq::setCommandLine(arguments.join(QLatin1Char(' ')));
    Form<zeq>::get().show();
    const int result = app.exec();
    forms::unloadAll();
    return result;
}
