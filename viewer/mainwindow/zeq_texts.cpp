// The info panels: the sample panel (the event as a whole) and one channel panel per channel, each a label
// column from the language file and a value column from the event data, lines joined by CR LF.
#include "viewer/mainwindow/zeq.h"

#include "platform/vb.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The label and value columns are separate texts, so a value stands beside its label only while
// both have the same number of these breaks before it.
const QString crlf = QStringLiteral("\r\n");

// These are the codes pressureToDbText() has a factor for. A code let in here without a factor
// there would show "undef" on its dB line.
bool isPressureUnit(int unit)
{
    return unit >= 6 && unit <= 9;
}

float channelPeak(int ch)
{
    return Global::maxAbs(eventData.chMax[std::size_t(ch)], eventData.chMin[std::size_t(ch)]);
}

// languageText() is given only a key, so the file and section must be set here before a
// PanelLabels lookup has to go to the ini.
void readFromMainSection()
{
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("zeq"));
}

}  // namespace

// The kept texts are dropped only when the path differs, so a file edited under the same path goes
// on showing the texts already read.
void zeq::PanelLabels::useLanguage(const QString& languageFile)
{
    if (languageFile == languageFile_)
        return;
    languageFile_ = languageFile;
    texts_.clear();
}

// Looks in the kept texts first and reads the ini only on a miss, so each key is read once per
// language file. Whatever the ini returns is kept.
const QString& zeq::PanelLabels::operator()(const char* key)
{
    const auto found = texts_.constFind(key);
    if (found != texts_.constEnd())
        return *found;
    return *texts_.insert(key, ini::languageText(QString::fromLatin1(key)));
}

void zeq::setMainWindowTexts(bool showToolbox)
{
    // Set before anything else, because channelLabels() and channelValues() read this flag to
    // choose between the toolbox lines and the recorded ones.
    viewerSession().analysis().showToolboxResult = showToolbox;
    readFromMainSection();
    PanelLabels& L = panelLabels_;
    L.useLanguage(ini::state().languageFilePath);

    // The flag, peak and time are settled before any text is built: the label column here and the
    // value column in set_sample_texts() both add their vector line by this flag.
    vectorSumShown_ = false;
    const OptionSettings& store = options_::settings();
    if ((store.channelOnValue(0) & store.channelOnValue(1) & store.channelOnValue(2)) != 0) {
        std::array<int, 3> units{};
        for (int ch = 0; ch < 3; ++ch)
            units[std::size_t(ch)] = showToolbox ? viewerSession().analysis().toolboxUnit[std::size_t(ch)]
                                                 : eventData.chInfo[std::size_t(ch)].unit;
        // A sum over three channels has one unit only if all three agree: unit codes 7, 7, 7 show
        // the line, 7, 7, 8 leave it out. Channel 4 plays no part.
        vectorSumShown_ = units[0] == units[1] && units[0] == units[2];
    }
    // The measures are taken here, once per change of the samples, not at every redraw; those of the recorded
    // channels all together, in two walks over the samples.
    const bool anySensor = std::any_of(eventData.chInfo.begin(), eventData.chInfo.end(),
                                       [](const ChannelInfo& info) { return info.sensorKind != 0; });
    const bool channelMeasures = !showToolbox && anySensor && eventData.nSamplesPerChannel > 0;
    sampleData::PanelMeasures measures;
    if (channelMeasures)
        measures = sampleData::panelMeasures();
    if (vectorSumShown_) {
        if (channelMeasures) {
            vectorSumPeak_ = measures.vectorSum;
            eventData.vectorSumPeakTime = measures.vectorSumPeakTime;
        } else {
            vectorSumPeak_ = sampleData::peakVectorSum();
        }
        // Read only once the peak has been worked out; in the branch for recorded channels the
        // time is stored in eventData just above.
        vectorSumTime_ = eventData.vectorSumPeakTime;
    }

    QString labels = L("instrumentSN") + crlf + L("eventNumber") + crlf + L("DateTime") + crlf + L("regLength") + crlf;
    if (vectorSumShown_)
        labels += L("vectorMax") + crlf;
    labels += L("timeScale");
    sampleText->setText(labels);
    // The step of the record now loaded, at the zoom shown: after a load the last drawing's step is still the
    // previous event's until the strips are drawn again.
    QString values;
    set_sample_texts(graph::timeAxis(viewerSession().view(), false).step, values);
    sampleTextValue->setText(values);

    for (int ch = 0; ch < 4; ++ch) {
        channelText[std::size_t(ch)]->setText(channelLabels(ch, L));
        channelTextValue[std::size_t(ch)]->setText(channelValues(ch, measures));
    }
    emit textsSet(showToolbox);
}

// Must give its lines in the order of channelValues() and branch on the same conditions. A
// recorded pressure channel with a sensor has eight: channel, input, unit, trigger level, peak,
// dB, integral, frequency. Without a sensor both stop after two.
QString zeq::channelLabels(int ch, PanelLabels& L) const
{
    const std::size_t c = std::size_t(ch);
    const AnalysisState& analysis = viewerSession().analysis();
    if (analysis.showToolboxResult) {
        QString text = L("channel") + crlf + L("unit") + crlf + L("peak") + crlf;
        if (isPressureUnit(analysis.toolboxUnit[c]))
            text += L("dB") + crlf;
        return text;
    }
    const ChannelInfo& info = eventData.chInfo[c];
    QString text = L("channel") + crlf + L("input") + crlf;
    if (info.sensorKind == 0)
        return text;
    text += L("unit") + crlf + L("trigLevel") + crlf + L("peak") + crlf;
    // The additions bind tighter than the choice, so the unit follows "diff" only; a pressure
    // channel gets the bare dB label on the same line.
    text += isPressureUnit(info.unit) ? L("dB") : L("diff") + QLatin1Char(' ') + Global::unitText(info.diffUnit);
    text += crlf + L("integ") + QLatin1Char(' ') + Global::unitText(info.intUnit) + crlf + L("frq");
    return text;
}

QString zeq::channelValues(int ch, const sampleData::PanelMeasures& measures) const
{
    const std::size_t c = std::size_t(ch);
    const float peak = channelPeak(ch);
    const AnalysisState& analysis = viewerSession().analysis();
    // This branch returns without touching measures, which setMainWindowTexts() leaves unfilled
    // for toolbox results.
    if (analysis.showToolboxResult) {
        const std::uint8_t unit = analysis.toolboxUnit[c];
        QString text = analysis.chains.chains[c].inCh + crlf + Global::unitText(unit);
        if (analysis.rmsFlag[c])
            text += QStringLiteral(" rms");
        text += crlf + vb::formatSingle(peak, QStringLiteral("#0.00"));
        if (isPressureUnit(unit))
            text += crlf + pressureToDbText(peak, unit);
        return text;
    }
    const ChannelInfo& info = eventData.chInfo[c];
    // Numbers run on across groups of four: the first channel of group 2 is 0 + 1 + 4 * (2 - 1) =
    // 5, while group 1 keeps 1 to 4.
    QString text = QString::number(ch + 1 + 4 * (eventData.channelGroup - 1)) + crlf +
                   Global::sensorKindText(info.sensorKind) + crlf;
    if (info.sensorKind == 0)
        return text;
    text += Global::unitText(info.unit) + crlf;
    text += (info.threshold == 0 ? QStringLiteral("OFF") : zeq_::threeSignificant(info.threshold)) + crlf;
    text += vb::formatSingle(peak, QStringLiteral("#0.000")) + crlf;
    text +=
        (isPressureUnit(info.unit) ? pressureToDbText(peak, info.unit) : zeq_::threeSignificant(measures.diffPeak[c])) +
        crlf;
    // With no samples there is nothing to measure. These are the last two lines, so leaving them
    // out shifts no other value away from its label.
    if (eventData.nSamplesPerChannel > 0) {
        text += zeq_::threeSignificant(measures.integralPeak[c]) + crlf;
        text += zeq_::threeSignificant(sampleData::peakZeroCrossFrq(ch));
    }
    return text;
}

// Uses the vector sum members, so setMainWindowTexts() must have set them for the current samples
// first. The text passed in is replaced, not added to.
void zeq::set_sample_texts(double timeScale, QString& text)
{
    // Carries its own line break, so when it stays empty the time scale moves up one line, just as
    // its label does.
    QString vectorLine;
    if (vectorSumShown_)
        vectorLine = vb::format(vectorSumPeak_, QStringLiteral("#0.00")) + QLatin1Char(' ') +
                     Global::unitText(eventData.chInfo[0].unit) + QStringLiteral(" at ") +
                     vb::format(vectorSumTime_, QStringLiteral("#0.000")) + QStringLiteral(" s") + crlf;

    const auto& when = eventData.eventDateTime;
    // The stored year has no century: 80 becomes 2080 and 81 becomes 1981.
    const int year = when[dtYear] + (when[dtYear] <= 80 ? 2000 : 1900);
    // Month and day beyond their range carry over into the next month or year, as a date built from numbers
    // does; the line shows the day byte itself.
    const QDate date = QDate(year, 1, 1).addMonths(when[dtMonth] - 1).addDays(when[dtDay] - 1);
    const QLocale locale = QLocale::system();
    const QString twoDigits = QStringLiteral("00");
    text = QString::number(eventData.serialNo) + crlf + QString::number(eventData.eventNo) + crlf;
    text += locale.toString(date, QStringLiteral("ddd")) + QLatin1Char(' ') + QString::number(when[dtDay]) +
            QLatin1Char(' ') + locale.toString(date, QStringLiteral("MMM")) + QLatin1Char(' ') + QString::number(year) +
            QLatin1Char(' ') + vb::format(when[dtHour], twoDigits) + QLatin1Char(':') +
            vb::format(when[dtMinute], twoDigits) + QLatin1Char(':') + vb::format(when[dtSecond], twoDigits) + crlf;
    text += vb::cstrSingle(eventData.nSecPerChannel) + QStringLiteral(" s") + QStringLiteral(" / ") +
            vb::cstr(eventData.frq / 1000) + QStringLiteral(" kHz") + crlf;
    text += vectorLine;
    text += vb::cstr(timeScale) + QStringLiteral(" s/div");
}

// Takes ten times the logarithm of the squared ratio to 2e-5. Code 6 with value 2 gives a ratio of
// 100000, squared 1e10, so 100; code 7 reaches the same with 0.002. Squaring drops the sign, so a
// negative peak counts by its size.
QString zeq::pressureToDbText(double value, std::uint8_t unitCode)
{
    double factor = 0;
    switch (unitCode) {
    case 6: factor = 1; break;
    case 7: factor = 1000; break;
    case 8: factor = 1e6; break;
    case 9: factor = 6894.757; break;
    default: break;
    }
    const double ratio = factor * value / 2e-5;
    const double r = ratio * ratio;
    // A zero value, or a unit code without a factor, makes the ratio zero. It has no logarithm, so
    // the line reads "undef" and the lines below keep their places.
    if (r > 0)
        return zeq_::threeSignificant(10 * Global::log10(r));
    return QStringLiteral("undef");
}
