/*
 * Gives each viewer test the same starting point, although windows, settings and hooks live in
 * program-wide state that outlasts a test. SetUp prepares the test's home first, then resets that
 * state and registers the caption routines; TearDown resets it again before the home is torn down.
 */
#include "viewer/settings/viewerfixture.h"

#include "platform/colordialog.h"
#include "platform/printdevice.h"
#include "viewer/analysis/frqform.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Passed by address to PrintDevice, so it must outlive every test; TearDown replaces it with null.
const QStringList noPrinters;
void freshState()
{
    forms::unloadAll();
    // Objects released with deleteLater wait for an event loop, so their deletion is forced here,
    // before the state below is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ini::state() = ini::State{};
    options_::resetForTests();
    viewerSession().reset();
    frqFormOpen = false;
    Global::windowSteps = nullptr;
    Global::resetGlobalInitForTests();
    WithOrWithoutAnalysis::resetEditionForTests();
    colordialog::setChooser(nullptr);
    zeq::setCommandLine(QString());
}
}  // namespace

void ViewerTest::SetUp()
{
    TestHome::SetUp();
    installLanguageFiles();
    PrintDevice::setPrinterListForTests(&noPrinters);
    freshState();
    // What the program's start installs: every window's caption routine and the main window's hooks.
    zeq_::registerWindows();
}

void ViewerTest::TearDown()
{
    freshState();
    PrintDevice::setPrinterListForTests(nullptr);
    TestHome::TearDown();
}

void ViewerTest::writeLanguage(const QString& name, const QByteArray& text) const
{
    QDir(home()).mkpath(QStringLiteral("language"));
    writeFile(path(QStringLiteral("language/") + name), text);
}

QStringList ViewerTest::fileLines(const QString& file)
{
    QStringList lines;
    // Only CR LF ends a line: "a\r\n\r\nb\r\n" gives a and b, while a lone LF stays inside its
    // line.
    for (const QString& line : QString::fromUtf8(readFile(file)).split(QStringLiteral("\r\n")))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

QStringList ViewerTest::messageTexts()
{
    QStringList texts;
    for (const ui::Message& m : script->messages)
        texts << m.text;
    return texts;
}
