#include "eventprintfixture.h"

#include "printtools.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/mainwindow/channelstrip.h"

#include <QFile>

zeq& EventPrintTest::openFixtureEvent(const QByteArray& freeText)
{
    fixtures::EventFileSpec spec = dampedSines();
    spec.seconds = 4;
    spec.info[0] = "Harbour works";
    spec.info[1] = "Piling";
    spec.info[2] = "Quay 4, north corner";
    spec.info[3] = "J. Berg";
    spec.info[4] = "Sheet pile 12 of 40";
    spec.info[5] = "Tellurix Vibration Services";
    spec.info[6] = "Monitoring report 7";
    spec.info[7] = freeText;
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    main.loadEventFile(writeEvent("harbour.tellurix", spec));
    QTest::qWait(20);
    return main;
}

frqForm& EventPrintTest::openSpectraOfTheFirstSecond(zeq& main)
{
    main.graph_MouseDown(0, 1, 0, 10, 60);
    main.graph_KeyDown(0, 45, 0);
    main.graph_MouseMove(0, 1, 0, 10, 60 + main.graph[0]->height() / 4);
    main.frqButt_Click();
    Form<frqPreForm>::get().next_Click();
    frqForm& spectra = Form<frqForm>::get();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&spectra));
    return spectra;
}

void EventPrintTest::keep(const QString& pdf, const QString& name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    QFile::remove(folder + "/" + name + ".pdf");
    QFile::copy(pdf, folder + "/" + name + ".pdf");
    pdfPage(pdf, 100).save(folder + "/" + name + ".png");
}
