// The viewer's settings files, each read in one parse and saved in one atomic write, also when damaged: the
// values behind 200,000 line feeds in the section read as they stand, and a save keeps those lines.
#include "mainwindowfixture.h"

#include "common/opencounter.h"
#include "platform/atomicfile.h"
#include "viewer/mainwindow/userinfo.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/settings/mainglobals.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

#include <QComboBox>
#include <QFileInfo>
#include <functional>

namespace {

// Takes four settings files through the same cycle: write a damaged file, read it while counting
// opens, save it while counting writes, then read it back. Each table row supplies the path, the
// key lines and callbacks that read, report one value and save, so one loop serves all four. The
// callbacks work on shared viewer state and on locals captured by reference, which therefore have
// to outlive the loop.
class SettingsFilesTest : public MainWindowTest {};

TEST_F(SettingsFilesTest, EachFileIsReadInOneParseAndSavedInOneWrite)
{
    writeFile(path("PPVZX.ini"), "[general]\r\n[A]\r\n[B]\r\n");
    Form<zeq>::get();
    extraGraph& ppvzx = Form<extraGraph>::get();
    const QString sidecar = path("ZEQ00001.005.userinfo");
    userinfo::Texts texts;
    const struct {
        const char* name;
        QString file;
        QByteArray keys;  // behind the damage
        std::function<void()> read;
        std::function<QString()> value;  // what the read made of one key
        QString expected;
        std::function<void()> save;
    } files[] = {
        {"option.ini", options_::optionIniPath(), "printerDataReduction=3\r\n", [] { options_::readinioption(); },
         [] { return QString::number(options_::settings().printerDataReduction); }, "3",
         [] { options_::writeinioption(); }},
        {"zeqz.ini", mainGlobals.mainIniPath, "language=english.txt\r\n[fft]\r\nfftwindow=2\r\n",
         [] { zeq_::readIniFile(); }, [] { return QString::number(viewerSession().analysis().fftSettings.fftwindow); },
         "2", [] { zeq_::writeIniFile(); }},
        {"extraGraph.ini", extraGraph_::state().extraGraphIniPath, "standard=B\r\n",
         [] { extraGraph_::readPPVZXini(); }, [&] { return ppvzx.ppvzxStandard->currentText(); }, "B",
         [] { extraGraph_::saveExtraGraphIni(); }},
        {"user information", sidecar, "client=Acme\r\n", [&] { texts = userinfo::readSidecar(sidecar); },
         [&] { return texts.client; }, "Acme", [&] { userinfo::writeSidecar(sidecar, texts); }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        writeFile(f.file, "[general]\r\n" + QByteArray(200'000, '\n') + f.keys);
        {
            // Counts only within this block, so the opens made by the save and the second read
            // stay out of the total.
            OpenCounter opened(f.file);
            ASSERT_TRUE(opened.watching());
            f.read();
            EXPECT_EQ(opened.opens(), 1);
        }
        EXPECT_EQ(f.value(), f.expected);

        int writes = 0;
        // Returning false lets the write go ahead; the hook only counts the writes whose path is
        // this row's file.
        atomicfile::setFailureInjector([&](const QString& file) {
            writes += file == f.file;
            return false;
        });
        f.save();
        // The hook refers to the loop's own counter, so it has to go before the iteration ends.
        atomicfile::setFailureInjector({});
        EXPECT_EQ(writes, 1);
        // More than 200,000 bytes can remain only if the save kept the line feeds.
        EXPECT_GT(QFileInfo(f.file).size(), 200'000);
        f.read();
        EXPECT_EQ(f.value(), f.expected);
    }
    EXPECT_TRUE(script->messages.isEmpty());
}

}  // namespace
