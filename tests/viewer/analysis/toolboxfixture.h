#pragma once
// A toolbox test: the main window shown offscreen with a loaded event (channels 1-3 in mm/s, 4 in Pa), a macro
// folder of three macros, the toolbox's group numbers as at program start, and helpers that answer the two
// parameter dialogs as a user would.
#include "mainwindowfixture.h"

#include "viewer/analysis/toolbox.h"
#include "viewer/analysis/toolboxfrequencyselector.h"
#include "viewer/analysis/toolboxresultantselection.h"
#include "viewer/settings/hooksoverride.h"

#include <QListWidget>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <optional>

class ToolboxTest : public MainWindowTest {
public:
    // What the next dialog showed, and whether it was still open after the answer.
    struct Asked {
        bool shown = false;
        bool stillOpen = false;
        QString title;
        QString frq;
    };

protected:
    void SetUp() override;

    // Opens the toolbox with the main window's Toolbox button and waits until it shows.
    toolbox& openToolbox();

    static QStringList texts(const toolbox& t, int chain);
    static QStringList tokens(const toolbox& t, int chain);
    // Chooses macro list entry `index` as a user does (which loads it, also when it is the selected one).
    static void chooseMacro(toolbox& t, int index);
    static QString toolboxText(const char* key);

    // Acts on the next dialog of this kind once it is up; one that is still open afterwards is closed with the
    // close box.
    template <class Dialog>
    static void whenShown(Asked& asked, std::function<void(Dialog&)> act)
    {
        QTimer::singleShot(0, [&asked, act] {
            Dialog* d = Form<Dialog>::ifLoaded();
            if (!d || !d->isVisible())
                return;
            asked.shown = true;
            asked.title = d->windowTitle();
            act(*d);
            asked.stillOpen = d->isVisible();
            if (asked.stillOpen)
                d->close();
        });
    }
    // The next frequency dialog gets `text` typed into its field and OK clicked.
    static void answerFrequency(Asked& asked, const QString& text);
    static void closeFrequencyDialog(Asked& asked);
    // The next resultant dialog gets the 1-based input channels checked, the output chosen and OK clicked.
    static void answerResultant(Asked& asked, std::initializer_list<int> inputs, int output);
    static void closeResultantDialog(Asked& asked);

    // What the toolbox has the main window do, counted as the main window does it: each change of the samples it
    // announces should bring one set of panel texts (for the result or the recording) and one redraw; a print is
    // counted only, as the print-options dialog would ask.
    struct HookLog {
        QList<bool> texts;  // each time the main window set its panel texts, for the toolbox's result or not
        int redraws = 0;    // each time it drew the event
        int prints = 0;
    };
    void watchMainWindowCalls();
    HookLog calls;
    struct PrintCounter : HooksOverride {
        explicit PrintCounter(int& prints) : prints_(prints) {}
        void mPrint_Click() override { ++prints_; }
        int& prints_;
    };
    std::optional<PrintCounter> printCounter_;
    QObject watcher_;  // the watch ends with the test

    zeq* main = nullptr;
    fixtures::EventFileSpec spec;
    std::vector<float> asRead;  // the event's samples as loaded
};
