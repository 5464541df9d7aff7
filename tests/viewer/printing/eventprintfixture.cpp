/*
 * Loads a synthetic event into the main window, can take it on to the spectrum window, and checks
 * a printed PDF against what the viewer says should be on it. reading() gathers the expected rows,
 * printable area and diagram plot from the preview form, the printed diagram and the viewer hooks,
 * so it has to run while these still hold the state of that printout. expectReadsWell() then
 * compares the result with the words in the PDF.
 */
#include "eventprintfixture.h"

#include "printtools.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/viewerhooks.h"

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
    return openEvent(spec, "harbour.tellurix");
}

zeq& EventPrintTest::openEvent(const fixtures::EventFileSpec& spec, const QString& name)
{
    // QFile::copy does not overwrite, so a PPVZX.ini already in that place stays as it is.
    QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
    zeq& main = showViewer();
    main.resize(900, 680);
    QTest::qWait(20);
    main.loadEventFile(writeEvent(name, spec));
    QTest::qWait(20);
    return main;
}

frqForm& EventPrintTest::openSpectraOfTheFirstSecond(zeq& main)
{
    // Time runs down the graph. The press and the key come at the start point, before the move to
    // the end point a quarter of the height lower; with 4 seconds over the full height that is one
    // second.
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
    // QFile::copy fails when the target exists, so a picture from an earlier run has to go first.
    QFile::remove(folder + "/" + name + ".pdf");
    QFile::copy(pdf, folder + "/" + name + ".pdf");
    pdfPage(pdf, 100).save(folder + "/" + name + ".png");
}

PageReading EventPrintTest::reading(const std::array<int, 4>& channels, bool infoBlock, bool diagram)
{
    const preview& p = Form<preview>::get();
    PageReading r;
    // The 1540 twips are the room above the page body, which PageTest::render adds to the top
    // margin; taking them off lets the area begin at the margin itself.
    r.printable = printableArea(p.vp.PageWidth(), p.vp.PageHeight(), p.leftMargin, p.topMargin - 1540, p.rightMargin,
                                p.bottomMargin);
    if (diagram) {
        const extraGraph_::PpvzxDiagram& d = extraGraph_::printedDiagram();
        // The inner rectangle is relative to the outer one's corner, and 20 twips make a point: an
        // inner left of 400 in an outer left of 1000 gives 1400 twips, or 70 points.
        const QRectF plot = d.ppvzxInner.translated(d.ppvzxOuter.topLeft());
        r.plots << QRectF(plot.topLeft() / 20, plot.bottomRight() / 20);
    }
    if (!infoBlock)
        return r;
    // The values as the page asks for them: with the label step of the printed span.
    const PrintView view = viewerhooks::printView();
    double step = 0;
    QString format, values;
    // Fills step and format in place, so it must come before set_sample_texts, which would
    // otherwise work with a step of 0.
    viewerhooks::setTimeAxisFormat(step, format, true);
    viewerhooks::set_sample_texts(step, values);
    r.rows.append({view.sampleText, values});
    QStringList labels, texts;
    for (std::size_t k = 0; k < 5; ++k) {
        labels << view.userLabels[k];
        texts << view.userTexts[k];
    }
    r.rows.append({labels.join("\r\n"), texts.join("\r\n")});
    for (std::size_t ch = 0; ch < 4; ++ch)
        if (channels[ch] == 1)
            r.rows.append({view.channelText[ch], view.channelTextValue[ch]});
    return r;
}

void EventPrintTest::expectReadsWell(const QString& pdf, const PageReading& reading)
{
    // On another page count this returns without comparing any words, but the calling test goes
    // on.
    ASSERT_EQ(pdfInfo(pdf).value("Pages"), "1");
    const QStringList faults = readingFaults(pdf, reading);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
