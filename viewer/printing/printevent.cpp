// The page renderer: document set-up, the header, and the dispatch to the page bodies; the spectra page.
#include "viewer/printing/print_to_vs.h"

#include "platform/printdevice.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/graph4711.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/printing/printpositions.h"
#include "viewer/printing/waveformpage.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/viewerhooks.h"

#include <QDate>
#include <QLabel>
#include <algorithm>

namespace print_to_vs {

namespace {

const QString X = QStringLiteral("X");

// The plot's size for a printout: twips of the page, as whole pixels of the control; none below nothing.
void sizePlot(graph4711& plot, double widthTwips, double heightTwips)
{
    plot.resize(std::max(0, twips::toPixels(position(widthTwips))),
                std::max(0, twips::toPixels(position(heightTwips))));
}

// The spectra of the spectrum window, with the caption line and the event line beside the version line.
void printSpectraPage(PrintDevice& dev, const PrintChoices& choices, std::int32_t left, std::int32_t right,
                      std::int32_t top, std::int32_t bottom, std::int32_t versionY)
{
    frqForm* spectra = Form<frqForm>::ifLoaded();
    // A hidden spectrum window, or no spectrum offered because every channel is off: the header alone.
    if (!spectra || !spectra->isVisible() || (!choices.fft_all && (choices.fft_sel < 0 || choices.fft_sel > 3))) {
        dev.EndDoc();
        return;
    }
    // The spectra of the span as the markers stand now, whose times the caption prints.
    spectra->boll_Click();
    dev.penWidth(choices.bold ? choices.penUnit : 0);
    const std::int32_t r = position(dev.TextHeight(QStringLiteral("a")));
    const std::int32_t pageWidth = dev.PageWidth(), pageHeight = dev.PageHeight();
    if (choices.fft_all) {
        // Four plots in a 2 x 2 grid, each a quarter of the page less the margins.
        for (graph4711* plot : spectra->fgraph)
            sizePlot(*plot, pageWidth / 2.0 - left, pageHeight / 2.0 - top);
        const std::int32_t m = position(pageWidth / 2.0);
        const std::int32_t n = position(pageHeight / 2.0 + r);
        const std::int32_t corners[4][4] = {
            {left, top + r, m, n},
            {m, top + r, pageWidth - right, n},
            {left, n, m, pageHeight - bottom + r},
            {m, n, pageWidth - right, pageHeight - bottom + r},
        };
        for (std::size_t i = 0; i < 4; ++i)
            spectra->fgraph[i]->invalidate(dev, corners[i][0], corners[i][1], corners[i][2], corners[i][3]);
    } else {
        // The channel whose number fft_sel shows, over the page less the margins.
        graph4711& plot = *spectra->fgraph[std::size_t(choices.fft_sel)];
        sizePlot(plot, pageWidth - 2.0 * left, pageHeight - 2.0 * top);
        plot.invalidate(dev, left, top + r, pageWidth - right, pageHeight - bottom + r);
    }
    spectra->resize();

    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("preview"));
    const QString caption = spectra->selected->text() + QStringLiteral(" (") +
                            ini::languageText(QStringLiteral("interval")) + QStringLiteral(": ") +
                            vb::format(spectra->startTime, QStringLiteral("0.000")) + QStringLiteral("s - ") +
                            vb::format(spectra->endTime, QStringLiteral("0.000")) + QStringLiteral("s)");
    const double captionHeight = dev.TextHeight(caption);
    dev.TextBox(caption, left, versionY, dev.TextWidth(caption), captionHeight);
    const QString event = eventLine();
    dev.TextBox(event, left, versionY + captionHeight, dev.TextWidth(event), dev.TextHeight(event));
    dev.EndDoc();
}

}  // namespace

QString eventLine()
{
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("zeq"));
    const EventData& event = viewerSession().event();
    const auto& when = event.eventDateTime;
    const int year = when[dtYear] + (when[dtYear] > 80 ? 1900 : 2000);
    const QString time = vb::format(when[dtHour], QStringLiteral("00")) + QLatin1Char(':') +
                         vb::format(when[dtMinute], QStringLiteral("00")) + QLatin1Char(':') +
                         vb::format(when[dtSecond], QStringLiteral("00"));
    const QDate d(year, when[dtMonth], when[dtDay]);
    QString date;
    if (d.isValid()) {
        const QDateTime at(d, QTime(0, 0));
        date = vb::formatDateTime(at, QStringLiteral("ddd")) + QLatin1Char(' ') + QString::number(when[dtDay]) +
               QLatin1Char(' ') + vb::formatDateTime(at, QStringLiteral("mmm ")) + QString::number(year) +
               QLatin1Char(' ') + time;
    } else {
        date = QStringLiteral("%1 %2 %3 ").arg(when[dtDay]).arg(when[dtMonth]).arg(year) + time;
    }
    const QString separator = QStringLiteral(",   ");
    return ini::languageText(QStringLiteral("instrumentSN")) + QLatin1Char(' ') + QString::number(event.serialNo) +
           separator + ini::languageText(QStringLiteral("eventNumber")) + QLatin1Char(' ') +
           QString::number(event.eventNo) + separator + ini::languageText(QStringLiteral("DateTime")) +
           QLatin1Char(' ') + date;
}

void printEvent(PrintDevice& dev, const PrintChoices& choices, const PrintDevice& measures, std::int32_t& left,
                std::int32_t& right, std::int32_t& top, std::int32_t& bottom)
{
    const UserInfo& info = viewerSession().userInfo();
    const PrintView view = viewerhooks::printView();
    dev.Orientation(choices.fftPrint ? 1 : 0);
    dev.ColorMode(1);
    dev.StartDoc();

    // The header: company (bold), supplement and free text in boxes over the left half, cut at the header's
    // bottom; its top edge as far below the paper's edge as the left margin is from the left edge.
    const double headerWidth = dev.PageWidth() / 2.0 - 2.0 * left;
    const double headerBottom = top - 1.15 * dev.TextHeight(X);
    std::int32_t y = left;
    dev.FontBold(true);
    dev.TextBox(info.company, left, y, headerWidth, headerBottom - y);
    dev.FontBold(false);
    y = position(left + 1.1 * dev.TextHeight(X));
    dev.TextBox(info.supplement, left, y, headerWidth, headerBottom - y);
    y = position(left + 2.2 * dev.TextHeight(X));
    dev.TextBox(info.free, left, y, headerWidth, headerBottom - y);
    // The body starts two lines below the whole free text, also where the box cut it.
    dev.CalcText(info.free, headerWidth);
    y = position(y + dev.TextHei() + 2 * dev.TextHeight(X));

    // The version, right-aligned against the right margin just below the bottom margin.
    const QString version = QStringLiteral("version ") + Global::versionText;
    const std::int32_t versionX = position(dev.PageWidth() - right - dev.TextWidth(version));
    const std::int32_t versionY = position(dev.PageHeight() - bottom + 3.0 * choices.gapUnit);
    const std::int32_t versionX2 = position(versionX + 1.1 * dev.TextWidth(version));
    const std::int32_t versionY2 = position(versionY + 1.1 * dev.TextHeight(version));
    dev.TextBox(version, versionX, versionY, versionX2 - versionX, versionY2 - versionY);

    // The cursor readout: always on a spectra page, on a waveform page when it is shown and asked for.
    if (choices.fftPrint || (view.deltaShown && choices.cursor && choices.layout != PageLayout::only_ppv_zx)) {
        dev.TextBox(view.deltaText, left, y, 10000, 10000);
        y = position(y + 2 * dev.TextHeight(X));
    }
    top = y;

    if (choices.fftPrint)
        printSpectraPage(dev, choices, left, right, top, bottom, versionY);
    else
        printWaveformPage(dev, choices, measures, view, left, right, top, bottom);
}

}  // namespace print_to_vs
