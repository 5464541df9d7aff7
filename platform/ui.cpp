#include "platform/ui.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace ui {

namespace {

std::shared_ptr<Backend>& installed()
{
    static std::shared_ptr<Backend> instance;
    return instance;
}

bool& busyState()
{
    static bool busy = false;
    return busy;
}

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

// What Escape or closing the box answers, as the buttons allow.
Answer cancelAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

bool allowed(Answer a, Buttons b)
{
    switch (b) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    case Buttons::RetryCancel: return a == Answer::Retry || a == Answer::Cancel;
    case Buttons::AbortRetryIgnore: return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
    }
    return false;
}

Answer firstButton(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

class DesktopBackend : public Backend {
public:
    Answer show(const Message& m) override
    {
        if (!haveWidgets())
            return cancelAnswer(m.buttons);
        const QString title = m.title.isEmpty() ? QCoreApplication::applicationName() : m.title;
        QMessageBox box(messageIcon(m.icon), title, m.text, standardButtons(m.buttons), QApplication::activeWindow());
        // The pointer may be the hourglass while a box asks something: show the arrow over the box.
        const bool wasBusy = cursorSet_;
        if (wasBusy)
            setBusy(false);
        const int result = box.exec();
        if (wasBusy)
            setBusy(true);
        switch (result) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: return cancelAnswer(m.buttons);
        }
    }

    QString chooseFile(const FileDialog& d) override
    {
        if (!haveWidgets())
            return {};
        QWidget* parent = QApplication::activeWindow();
        return d.save ? QFileDialog::getSaveFileName(parent, d.caption, d.folder, d.filter)
                      : QFileDialog::getOpenFileName(parent, d.caption, d.folder, d.filter);
    }

    void doEvents(int maxWaitMs) override { runEvents(maxWaitMs); }

    // Absolute, not counted: any number of "on" calls is undone by one "off".
    void setBusy(bool busy) override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || busy == cursorSet_)
            return;
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
        cursorSet_ = busy;
    }

    void terminate(int exitCode) override { std::exit(exitCode); }

    bool runPrinterDialog(QPrintDialog& dialog) override
    {
        if (!haveWidgets())
            return false;
        const bool wasBusy = cursorSet_;
        if (wasBusy)
            setBusy(false);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (wasBusy)
            setBusy(true);
        return accepted;
    }

private:
    bool cursorSet_ = false;
};

Backend& desktop()
{
    static DesktopBackend instance;
    return instance;
}

}  // namespace

void runEvents(int maxWaitMs)
{
    if (!QCoreApplication::instance()) {
        if (maxWaitMs > 0)
            QThread::msleep(static_cast<unsigned long>(maxWaitMs));
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (maxWaitMs <= 0)
        return;
    // Sleep in the event loop: the timer bounds the wait, any other event (serial data, a click) ends it sooner.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(maxWaitMs);
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

bool Backend::runPrinterDialog(QPrintDialog&)
{
    return false;
}

void setBackend(std::shared_ptr<Backend> backend)
{
    installed() = std::move(backend);
}

Backend& backend()
{
    return installed() ? *installed() : desktop();
}

std::shared_ptr<Backend> installedBackend()
{
    return installed();
}

void doEvents(int maxWaitMs)
{
    backend().doEvents(maxWaitMs);
}

void message(const QString& text, const QString& title, Icon icon)
{
    backend().show(Message{text, title, icon, Buttons::Ok});
}

Answer ask(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    return backend().show(Message{text, title, icon, buttons});
}

QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return backend().chooseFile(FileDialog{false, caption, folder, filter});
}

QString getSaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return backend().chooseFile(FileDialog{true, caption, folder, filter});
}

void terminate(int exitCode)
{
    backend().terminate(exitCode);
    std::exit(exitCode);  // a backend that returns still ends the program
}

void setBusy(bool busy)
{
    busyState() = busy;
    backend().setBusy(busy);
}

bool isBusy()
{
    return busyState();
}

BusyPointer::BusyPointer() : wasBusy_(isBusy())
{
    setBusy(true);
}

BusyPointer::~BusyPointer()
{
    setBusy(wasBusy_);
}

Answer ScriptedBackend::show(const Message& m)
{
    messages.append(m);
    if (onShow)
        onShow(m);
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    if (!answers.isEmpty())
        return answers.takeFirst();
    return allowed(defaultAnswer, m.buttons) ? defaultAnswer : firstButton(m.buttons);
}

QString ScriptedBackend::chooseFile(const FileDialog& d)
{
    fileDialogs.append(d);
    return files.isEmpty() ? QString() : files.takeFirst();
}

void ScriptedBackend::doEvents(int maxWaitMs)
{
    runEvents(maxWaitMs);
}

void ScriptedBackend::terminate(int exitCode)
{
    throw Terminated{exitCode};
}

bool ScriptedBackend::runPrinterDialog(QPrintDialog& dialog)
{
    ++printerDialogsShown;
    return !printerAnswers.isEmpty() && printerAnswers.takeFirst()(dialog);
}

ScopedScript::ScopedScript() : script_(std::make_shared<ScriptedBackend>()), previous_(installedBackend())
{
    setBackend(script_);
}

ScopedScript::~ScopedScript()
{
    setBackend(previous_);
}

}  // namespace ui
