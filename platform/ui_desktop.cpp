/*
 * Shows the seam's messages, file choices, text prompts and printer dialogs as modal Qt dialogs,
 * and takes event handling, the busy pointer and termination from HeadlessBackend. Each dialog
 * method first asks haveWidgets() and, without a widget application, gives the headless or
 * cancelled answer instead. The hourglass state is the base class's cursorSet(), read before a
 * dialog and put back after it. useDesktopDialogs() registers one shared instance as the default,
 * so a backend installed through setBackend still comes first.
 */
#include "platform/ui_desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>

#include "platform/ui.h"

namespace ui {

namespace {

// The cast gives null both before an application object exists and when it is a QCoreApplication
// or QGuiApplication; Qt allows no widget in either case.
bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QMessageBox::StandardButtons standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator is not handled.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon i)
{
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

class DesktopBackend : public HeadlessBackend {
public:
    Answer show(const Message& m) override
    {
        if (!haveWidgets())
            return HeadlessBackend::show(m);
        const QString title = m.title.isEmpty() ? QCoreApplication::applicationName() : m.title;
        QMessageBox box(messageIcon(m.icon), title, m.text, standardButtons(m.buttons), QApplication::activeWindow());
        // The pointer may be the hourglass while a box asks something: show the arrow over the box.
        const bool wasBusy = cursorSet();
        // setBusy is absolute, so one "off" clears the hourglass. It comes back only if it was
        // showing, or a box opened under the arrow would leave the hourglass on.
        if (wasBusy)
            setBusy(false);
        const int result = box.exec();
        if (wasBusy)
            setBusy(true);
        // For standard buttons exec() returns the value of the button pressed, not Accepted or
        // Rejected.
        switch (result) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        // A result that is none of these buttons counts as closing the box, answered as this set
        // of buttons allows.
        default: return closedAnswer(m.buttons);
        }
    }

    QString chooseFile(const FileDialog& d) override
    {
        if (!haveWidgets())
            return {};
        QWidget* parent = QApplication::activeWindow();
        // Both functions return a null string when cancelled, which is what chooseFile promises
        // its callers.
        return d.save ? QFileDialog::getSaveFileName(parent, d.caption, d.folder, d.filter)
                      : QFileDialog::getOpenFileName(parent, d.caption, d.folder, d.filter);
    }

    QString prompt(const TextPrompt& p) override
    {
        if (!haveWidgets())
            return {};
        // As over a message box: the arrow while the prompt asks, the hourglass back after it.
        const bool wasBusy = cursorSet();
        if (wasBusy)
            setBusy(false);
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(p.title.isEmpty() ? QCoreApplication::applicationName() : p.title);
        dialog.setLabelText(p.text);
        dialog.setTextValue(p.proposed);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (wasBusy)
            setBusy(true);
        // Cancelling drops whatever was typed, and the proposed text with it.
        return accepted ? dialog.textValue() : QString();
    }

    bool runPrinterDialog(QPrintDialog& dialog) override
    {
        if (!haveWidgets())
            return HeadlessBackend::runPrinterDialog(dialog);
        // As over a message box: the arrow while the dialog asks, the hourglass back after it.
        const bool wasBusy = cursorSet();
        if (wasBusy)
            setBusy(false);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (wasBusy)
            setBusy(true);
        return accepted;
    }
};

}  // namespace

void useDesktopDialogs()
{
    // setDefaultBackend takes a plain pointer, so the object has to outlive its use. The static
    // lives until the program exits, and a repeated call registers the same object again.
    static DesktopBackend instance;
    setDefaultBackend(&instance);
}

}  // namespace ui
