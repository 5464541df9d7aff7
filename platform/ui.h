#pragma once
// The seam between the programs and the desktop: letting window events run, message boxes, questions,
// text prompts, file dialogs, the busy pointer and ending the program. Windows call these; tests install a
// scripted backend so nothing ever blocks on a dialog.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrintDialog;
class QWidget;

namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// A prompt for one line of text: what to type, the box's title and the text it starts with.
struct TextPrompt {
    QString text;
    QString title;
    QString proposed;
};

struct FileDialog {
    bool save = false;
    QString caption;
    QString folder;
    QString filter;  // Qt filter text, e.g. "Event files (*.tellurix);;All files (*)"
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer show(const Message& message) = 0;
    virtual QString chooseFile(const FileDialog& dialog) = 0;  // empty = cancelled
    // The text typed, as typed; Cancel gives the empty text. A backend that shows no prompts cancels.
    virtual QString prompt(const TextPrompt& prompt);
    virtual void doEvents(int maxWaitMs) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void terminate(int exitCode) = 0;
    // Runs a printer dialog that ui::choosePrinter built (platform/printerdialog.h); true when it was accepted,
    // and the printer or file picked is then its printer's. A backend that shows no dialogs cancels.
    virtual bool runPrinterDialog(QPrintDialog& dialog);
};

// What answers while no backend is installed: without widgets, the headless backend below; a program with
// windows makes the desktop's message boxes and file dialogs the default (ui::useDesktopDialogs in
// platform/ui_desktop.h).
void setDefaultBackend(Backend* backend);           // nullptr: the headless backend
void setBackend(std::shared_ptr<Backend> backend);  // nullptr restores the default backend
Backend& backend();
std::shared_ptr<Backend> installedBackend();  // what setBackend installed; nullptr = the default backend
// Runs pending events and, with maxWaitMs > 0, sleeps in the event loop until an event arrives or the time is
// up. Both backends use it: only dialogs are scripted in tests, events run for real.
void runEvents(int maxWaitMs);

// Lets pending window events run. With maxWaitMs > 0 it sleeps in the event loop until an event arrives or
// the time is up, so waits never spin the CPU.
void doEvents(int maxWaitMs = 0);
void message(const QString& text, const QString& title = {}, Icon icon = Icon::None);
Answer ask(const QString& text, const QString& title = {}, Buttons buttons = Buttons::YesNo,
           Icon icon = Icon::Question);
QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter);
QString getSaveFileName(const QString& caption, const QString& folder, const QString& filter);
// Asks for one line of text, proposing `proposed`; empty when cancelled (or when nothing was typed).
QString prompt(const QString& text, const QString& title, const QString& proposed = {});
[[noreturn]] void terminate(int exitCode);  // the backend ends the program; tests throw ui::Terminated instead

struct Terminated {
    int exitCode;
};

// The hourglass. Setting is absolute, not a push/pop: BusyPointer sets it for its lifetime and restores what
// was there before; isBusy() tells handlers that must return at once while it shows.
void setBusy(bool busy);
bool isBusy();
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool wasBusy_;
};

// The backend of a program without windows: events run, the busy pointer is the application's override cursor
// (when it has a screen), messages go to the log and are answered as closing the box would, no file is chosen
// and no text typed, and terminate ends the process.
class HeadlessBackend : public Backend {
public:
    Answer show(const Message& message) override;
    QString chooseFile(const FileDialog& dialog) override;
    void doEvents(int maxWaitMs) override;
    // Absolute, not counted: any number of "on" calls is undone by one "off".
    void setBusy(bool busy) override;
    void terminate(int exitCode) override;

    // What Escape or closing a box answers, as its buttons allow.
    static Answer closedAnswer(Buttons buttons);

protected:
    bool cursorSet() const { return cursorSet_; }

private:
    bool cursorSet_ = false;
};

// Test double: records every message and answers from a script (default: Ok/Yes for questions, as configured).
class ScriptedBackend : public Backend {
public:
    Answer show(const Message& message) override;
    QString chooseFile(const FileDialog& dialog) override;
    QString prompt(const TextPrompt& prompt) override;
    void doEvents(int maxWaitMs) override;
    void setBusy(bool busy) override { busy_ = busy; }
    void terminate(int exitCode) override;
    bool runPrinterDialog(QPrintDialog& dialog) override;

    QList<Message> messages;             // everything shown, in order
    QList<Answer> answers;               // consumed front first; when empty, defaultAnswer
    Answer defaultAnswer = Answer::Yes;  // Ok for Buttons::Ok
    QStringList files;                   // answers to file dialogs, front first; empty = cancelled
    QList<FileDialog> fileDialogs;
    QStringList typed;  // answers to text prompts, front first, as typed; none left = cancelled
    QList<TextPrompt> prompts;
    std::function<void(const Message&)> onShow;  // optional: act while a message is "open"
    // Answers to printer dialogs, front first. Each gets the dialog as built (its title, options and printer)
    // to look at and to pick a printer or file on, as a user would, and returns true to accept it
    // (ui::printToFile in platform/printerdialog.h picks a PDF file). None left: the dialog is cancelled.
    QList<std::function<bool(QPrintDialog&)>> printerAnswers;
    int printerDialogsShown = 0;
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};

// Installs a ScriptedBackend for a scope and restores the previous one.
class ScopedScript {
public:
    ScopedScript();
    ~ScopedScript();
    ScriptedBackend& operator*() { return *script_; }
    ScriptedBackend* operator->() { return script_.get(); }

private:
    std::shared_ptr<ScriptedBackend> script_;
    std::shared_ptr<Backend> previous_;
};

}  // namespace ui
