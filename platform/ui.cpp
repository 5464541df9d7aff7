/*
 * Routes message boxes, file dialogs, text prompts, event processing, the busy pointer and program
 * end through one replaceable Backend. The free functions pack their arguments and forward them to
 * backend(), which takes the installed backend, else the default, else a headless one that logs
 * messages and answers as a closed box. ScriptedBackend answers from queues instead, and
 * ScopedScript installs it for a scope. The backend slots and the busy flag are process-wide and
 * have no lock.
 */
#include "platform/ui.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcUi, "tellurix.platform.ui")

namespace ui {

namespace {

std::shared_ptr<Backend>& installed()
{
    static std::shared_ptr<Backend> instance;
    return instance;
}

// A plain pointer that owns nothing: whoever sets it must keep the object alive until it is
// replaced or cleared.
Backend*& defaultBackend()
{
    static Backend* instance = nullptr;
    return instance;
}

// Kept outside the backends, so the state survives a change of backend.
bool& busyState()
{
    static bool busy = false;
    return busy;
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

Backend& headless()
{
    static HeadlessBackend instance;
    return instance;
}

}  // namespace

void runEvents(int maxWaitMs)
{
    // Without an application object there are no events to run, so only the wait remains.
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
    // Returns after the first batch of events: with maxWaitMs 50 and a click after 10 ms, the wait
    // lasts about 10 ms.
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

bool Backend::runPrinterDialog(QPrintDialog&)
{
    return false;
}

QString Backend::prompt(const TextPrompt&)
{
    return {};
}

void setBackend(std::shared_ptr<Backend> backend)
{
    installed() = std::move(backend);
}

void setDefaultBackend(Backend* backend)
{
    defaultBackend() = backend;
}

Backend& backend()
{
    // The reference carries no ownership, so it is good only while the backend stays installed or
    // is held elsewhere.
    if (installed())
        return *installed();
    return defaultBackend() ? *defaultBackend() : headless();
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

QString prompt(const QString& text, const QString& title, const QString& proposed)
{
    return backend().prompt(TextPrompt{text, title, proposed});
}

void terminate(int exitCode)
{
    // ScriptedBackend throws Terminated here, which skips the exit below and lets the caller catch
    // it.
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

// Remembering the earlier state makes nesting work: the outer object stores false, the inner one
// true, so the pointer stays busy until the outer one ends.
BusyPointer::BusyPointer() : wasBusy_(isBusy())
{
    setBusy(true);
}

BusyPointer::~BusyPointer()
{
    setBusy(wasBusy_);
}

// The answer is Cancel where the box has that button; the cases listed are the sets without one.
Answer HeadlessBackend::closedAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

Answer HeadlessBackend::show(const Message& m)
{
    // No one to ask: the text goes to the log, and the answer is that of a box closed unread.
    qCWarning(lcUi).noquote() << (m.title.isEmpty() ? QCoreApplication::applicationName() : m.title) << ":" << m.text;
    return closedAnswer(m.buttons);
}

QString HeadlessBackend::chooseFile(const FileDialog&)
{
    return {};
}

void HeadlessBackend::doEvents(int maxWaitMs)
{
    runEvents(maxWaitMs);
}

void HeadlessBackend::setBusy(bool busy)
{
    // Qt stacks override cursors, so cursorSet_ limits this backend to one push, and repeated
    // setBusy(true) calls need only one restore.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || busy == cursorSet_)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    cursorSet_ = busy;
}

void HeadlessBackend::terminate(int exitCode)
{
    std::exit(exitCode);
}

Answer ScriptedBackend::show(const Message& m)
{
    // Recorded before onShow runs, so the callback already finds this message in the list.
    messages.append(m);
    if (onShow)
        onShow(m);
    // A box with only an OK button uses up no queued answer.
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    if (!answers.isEmpty())
        return answers.takeFirst();
    // The default counts only if the box has that button: a default of Yes on a RetryCancel box
    // becomes Retry.
    return allowed(defaultAnswer, m.buttons) ? defaultAnswer : firstButton(m.buttons);
}

QString ScriptedBackend::chooseFile(const FileDialog& d)
{
    fileDialogs.append(d);
    // An exhausted queue gives an empty name, the same answer the headless backend gives.
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedBackend::prompt(const TextPrompt& p)
{
    prompts.append(p);
    return typed.isEmpty() ? QString() : typed.takeFirst();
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
    // Each queued function receives the dialog and its result is the answer; with none left the
    // dialog counts as declined.
    return !printerAnswers.isEmpty() && printerAnswers.takeFirst()(dialog);
}

ScopedScript::ScopedScript() : script_(std::make_shared<ScriptedBackend>()), previous_(installedBackend())
{
    setBackend(script_);
}

ScopedScript::~ScopedScript()
{
    // A null previous_ leaves nothing installed, so backend() falls back to the default or
    // headless one.
    setBackend(previous_);
}

}  // namespace ui
