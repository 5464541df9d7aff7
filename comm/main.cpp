// TellurixPC: the communication program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TellurixPC"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TellurixPC"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
