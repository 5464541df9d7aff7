// TellurixEvent: the event viewer.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TellurixEvent"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TellurixEvent"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
