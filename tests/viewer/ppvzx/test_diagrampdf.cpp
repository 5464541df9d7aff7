// The diagram of an event with known peaks printed to a real PDF, under the sample file's logarithmic and linear
// standards, and read back with poppler: the x numbers in one row, the y numbers in one column, spaced as the
// axis mapping says, and the markers where the peaks map.
#include "diagramfixture.h"

#include "../printing/printtools.h"

#include "viewer/ppvzx/axismapping.h"
#include "viewer/settings/dialogs/channelbox.h"

#include <QComboBox>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

using namespace ppvzxtest;

constexpr double twipsPerPoint = 20;

struct KnownPeak {
    int ch;
    double peak;       // mm/s
    double frequency;  // Hz
};

class DiagramPdfTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        QFile::copy(QStringLiteral(TELLURIX_SOURCE_DIR "/viewer/ppvzx/PPVZX.ini"), path("PPVZX.ini"));
        // Half cycles from zero to zero of 10, 50, 125 and 4 samples at 1000 a second: 50, 10, 4 and 125 Hz. The
        // first channel is the shorter: the zeros after it end its last half cycle, of 7 samples.
        loadEvent({halfCycles({{1, 7}, {30, 10}, {8, 50}, {3, 125}, {60, 4}, {1, 7}}),
                   halfCycles({{1, 7}, {15, 20}, {5, 250}, {1, 7}})});
        peaks = {{0, 30, 50}, {0, 8, 10}, {0, 3, 4}, {0, 60, 125}, {0, 1, 500 / 7.0}, {1, 15, 25}, {1, 5, 2}};
    }

    // The diagram under the named standard on an A4 page, printed to a PDF file as the page renderer draws it.
    QString print(const QString& standard, const QString& file)
    {
        extraGraph& w = Form<extraGraph>::get();
        w.ppvzxStandard->setCurrentIndex(w.ppvzxStandard->findText(standard));
        emit w.ppvzxStandard->activated(w.ppvzxStandard->currentIndex());
        w.nPeaks->setCurrentIndex(1);  // every half cycle
        w.updateExtraGraph();

        PrintDevice device;
        device.printer().setPageSize(QPageSize(QPageSize::A4));
        device.setDeviceName(QString());
        device.setSecondText(path(file));
        device.setPreview(false);
        device.StartDoc();
        area = QRectF(device.marginLeft(), 3000, device.PageWidth() - device.marginLeft() - device.marginRight(), 7000);
        w.diagram.ppvzxOuter = area;
        extraGraph_::DiagramPaper paper;
        paper.penUnit = device.penUnit();
        paper.measure = &device;
        extraGraph_::drawPPVZX(true, &device, paper);
        device.EndDoc();
        return path(file);
    }

    // Where a value lies on the page, in points, by the mapping of the drawn diagram.
    double pageX(double f) const
    {
        return (area.left() + extraGraph_::innerLeft + *extraGraph_::xToPixel(f)) / twipsPerPoint;
    }
    double pageY(double v) const
    {
        return (area.top() + extraGraph_::innerTop + *extraGraph_::yToPixel(v)) / twipsPerPoint;
    }
    QRectF plotArea() const
    {
        const extraGraph_::PpvzxDiagram& d = Form<extraGraph>::get().diagram;
        const QRectF r = d.ppvzxInner.translated(d.ppvzxOuter.topLeft());
        return {r.left() / twipsPerPoint, r.top() / twipsPerPoint, r.width() / twipsPerPoint,
                r.height() / twipsPerPoint};
    }

    // Reads the PDF back: the axis numbers and the markers where the mapping puts them.
    void check(const QString& pdf, const QStringList& xNumbers, const QStringList& yNumbers)
    {
        const auto info = pdfInfo(pdf);
        EXPECT_EQ(info.value("Pages"), "1");
        const QList<PdfWord> words = pdfWords(pdf);
        const QRectF plot = plotArea();
        const double xAxis = plot.width(), yAxis = plot.height();

        // The x numbers: one row under the plot area, each centred on its value.
        QList<PdfWord> row;
        for (const PdfWord& w : words)
            if (w.box.top() > plot.bottom() && w.box.top() < plot.bottom() + 12)
                row << w;
        ASSERT_FALSE(row.isEmpty());
        for (const QString& number : xNumbers) {
            SCOPED_TRACE(number.toStdString());
            const auto found = std::find_if(row.begin(), row.end(), [&](const PdfWord& w) { return w.text == number; });
            ASSERT_NE(found, row.end());
            EXPECT_NEAR(found->box.top(), row.front().box.top(), 0.01);
            EXPECT_NEAR(found->box.center().x(), pageX(number.toDouble()), 0.005 * xAxis);
        }
        // The y numbers: one column left of the plot area, each centred on its value, ending near the ticks.
        QList<PdfWord> column;
        for (const PdfWord& w : words)
            if (w.box.right() < plot.left() && w.box.right() > plot.left() - 40 && w.box.bottom() > plot.top() - 10)
                column << w;
        for (const QString& number : yNumbers) {
            SCOPED_TRACE(number.toStdString());
            const auto found =
                std::find_if(column.begin(), column.end(), [&](const PdfWord& w) { return w.text == number; });
            ASSERT_NE(found, column.end());
            EXPECT_NEAR(found->box.right(), plot.left() - 6 - 0.1 * found->box.width(), 1.0);
            EXPECT_NEAR(found->box.center().y(), pageY(number.toDouble()), 0.005 * yAxis);
        }
        // Each known peak's marker, its channel's number, where its frequency and velocity map.
        for (const KnownPeak& p : peaks) {
            SCOPED_TRACE(p.frequency);
            const QPointF at(pageX(p.frequency), pageY(p.peak));
            const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
                return w.text == QString::number(p.ch + 1) && plot.contains(w.box.center()) &&
                       std::abs(w.box.center().x() - at.x()) < 0.005 * xAxis &&
                       std::abs(w.box.center().y() - at.y()) < 0.005 * yAxis;
            });
            EXPECT_NE(found, words.end());
        }
        int markers = 0;
        for (const PdfWord& w : words)
            markers += plot.contains(w.box.center());
        EXPECT_EQ(markers, int(peaks.size()));
    }

    std::vector<KnownPeak> peaks;
    QRectF area;  // the diagram area on the page, twips
};

TEST_F(DiagramPdfTest, LogLogStandard)
{
    const QString pdf = print("Sample log", "ppvzx-log.pdf");
    keepPdf(pdf, "log");
    check(pdf, {"1", "2", "5", "10", "20", "50", "100", "200"}, {"0.5", "1", "2", "5", "10", "20", "50", "100"});
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(DiagramPdfTest, LinearStandard)
{
    const QString pdf = print("Sample linear", "ppvzx-linear.pdf");
    keepPdf(pdf, "linear");
    // The small values crowd together at the start of a linear axis: the others stand apart.
    check(pdf, {"10", "20", "50", "100", "200"}, {"10", "20", "50", "100"});
    EXPECT_TRUE(script->messages.isEmpty());
}

}  // namespace
