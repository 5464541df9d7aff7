#include "viewer/settings/options_.h"

#include "platform/paths.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/channelbox.h"
#include "viewer/settings/colorswatch.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

namespace options_ {

namespace {

bool isTrue(const QString& text)
{
    return Global::sameTextIgnoreCase(text, QStringLiteral("true"));
}

// A whole number as the file holds it; a value that is not one takes the key's default, so one bad entry
// does not stop the whole load.
int wholeNumber(const QString& key, int defaultValue)
{
    const std::optional<std::int32_t> v = vb::clng(ini::iniRead(key, QString::number(defaultValue)));
    return v ? *v : defaultValue;
}

}  // namespace

QString optionIniPath()
{
    return paths::programFile(QStringLiteral("option.ini"));
}

void readinioption()
{
    options& o = Form<options>::get();

    ini::setIniReadFile(optionIniPath());
    ini::setIniReadSection(QStringLiteral("general"));
    o.printInColor->setChecked(isTrue(ini::iniRead(QStringLiteral("printInColor"), QStringLiteral("false"))));
    const int tab = wholeNumber(QStringLiteral("tab"), 1);
    o.SSTab1->setCurrentIndex(tab >= 0 && tab < o.SSTab1->count() ? tab : 1);
    const QString reduction = ini::iniRead(QStringLiteral("printerDataReduction"), QStringLiteral("1"));
    const QStringList valid{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    o.printerDataReduction->setCurrentIndex(valid.contains(reduction) ? reduction.toInt() : 1);

    ini::setIniReadSection(QStringLiteral("graphic"));
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        o.bkColor[n]->setColour(wholeNumber(QStringLiteral("backColor") + d, options::defaultBkColor));
        o.cursorColor[n]->setColour(wholeNumber(QStringLiteral("cursorColor") + d, options::defaultCursorColor));
        o.gridColor[n]->setColour(wholeNumber(QStringLiteral("gridColor") + d, options::defaultGridColor));
        o.sampleColor[n]->setColour(wholeNumber(QStringLiteral("sampleColor") + d, options::defaultSampleColor));
        o.refColor[n]->setColour(wholeNumber(QStringLiteral("refColor") + d, options::defaultRefColor));
        if (ini::iniRead(QStringLiteral("drawStyle"), QStringLiteral("line")) == QLatin1String("line"))
            o.lines->setChecked(true);
        else
            o.pixels->setChecked(true);
    }

    ini::setIniReadSection(QStringLiteral("scale"));
    std::array<int, 4> on{};
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        on[n] = isTrue(ini::iniRead(QStringLiteral("channelOn") + d, QStringLiteral("true"))) ? 1 : 0;
        const QString mode = ini::iniRead(QStringLiteral("ampScale") + d, QStringLiteral("normalize"));
        if (Global::sameTextIgnoreCase(mode, QStringLiteral("manual")))
            o.manual[n]->setChecked(true);
        else if (Global::sameTextIgnoreCase(mode, QStringLiteral("normalize")))
            o.normalize[n]->setChecked(true);
        else
            o.auto_[n]->setChecked(true);
        const double v = vb::val(ini::iniRead(QStringLiteral("manualScale") + d, QStringLiteral("8")));
        int selected = 0;
        for (int k = 0; k < Global::preferredCount; ++k)
            if (Global::preferredValues[k] == v) {
                selected = k;
                break;
            }
        o.manualScale[n]->setCurrentIndex(selected);
    }
    // Code, not the user, sets these boxes: no message, but one channel stays on.
    o.setChannelStates(on);
}

void writeinioption()
{
    options& o = Form<options>::get();

    ini::setIniWriteFile(optionIniPath());
    ini::setIniWriteSection(QStringLiteral("general"));
    ini::iniWrite(QStringLiteral("printInColor"), o.printInColor->checkState() == Qt::Checked);
    ini::iniWrite(QStringLiteral("tab"), o.SSTab1->currentIndex());
    ini::iniWrite(QStringLiteral("printerDataReduction"), o.printerDataReduction->currentIndex());

    ini::setIniWriteSection(QStringLiteral("graphic"));
    const QString drawStyle = o.lines->isChecked() ? QStringLiteral("line") : QStringLiteral("pixel");
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        ini::iniWrite(QStringLiteral("backColor") + d, o.bkColor[n]->colour());
        ini::iniWrite(QStringLiteral("cursorColor") + d, o.cursorColor[n]->colour());
        ini::iniWrite(QStringLiteral("gridColor") + d, o.gridColor[n]->colour());
        ini::iniWrite(QStringLiteral("sampleColor") + d, o.sampleColor[n]->colour());
        ini::iniWrite(QStringLiteral("refColor") + d, o.refColor[n]->colour());
        ini::iniWrite(QStringLiteral("drawStyle"), drawStyle);
    }

    ini::setIniWriteSection(QStringLiteral("scale"));
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n);
        ini::iniWrite(QStringLiteral("channelOn") + d, o.channelOn[n]->value() == 1);
        const QString mode = o.manual[n]->isChecked()      ? QStringLiteral("manual")
                             : o.normalize[n]->isChecked() ? QStringLiteral("normalize")
                                                           : QStringLiteral("auto");
        ini::iniWrite(QStringLiteral("ampScale") + d, mode);
        ini::iniWrite(QStringLiteral("manualScale") + d, manualScaleValue(n));
    }
}

double manualScaleValue(int ch)
{
    const int k = Form<options>::get().manualScale.at(std::size_t(ch))->currentIndex();
    return Global::preferredValues.at(std::size_t(k));
}

}  // namespace options_
