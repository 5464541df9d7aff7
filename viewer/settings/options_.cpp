/*
 * Holds the one settings object of the program and moves it between memory and the ini file. The
 * first call of settings() fills it through readInto; readinioption repeats that read on demand,
 * and writeinioption stores the values under the same sections and keys. Both directions set the
 * shared current file and section in ini and leave them changed afterwards.
 */
#include "viewer/settings/options_.h"

#include "platform/paths.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

#include <QStringList>

namespace options_ {

namespace {

struct Store {
    OptionSettings settings;
    bool read = false;
};

Store& store()
{
    static Store s;
    return s;
}

// Anything but "true" in some letter case counts as false, so "1" and "yes" do too.
bool isTrue(const QString& text)
{
    return Global::sameTextIgnoreCase(text, QStringLiteral("true"));
}

// A whole number as the file holds it; a value that is not one takes the key's default, so one bad entry
// does not stop the whole load.
int wholeNumber(const QString& key, int defaultValue)
{
    // The default goes in as text, so a missing key and an unreadable value end alike: for tab
    // with default 1, both no entry and "abc" give 1.
    const std::optional<std::int32_t> v = vb::clng(ini::iniRead(key, QString::number(defaultValue)));
    return v ? *v : defaultValue;
}

constexpr int pageCount = 3;  // General, Graphic, Scale Mode

void readInto(OptionSettings& o)
{
    // Must be a named object that lives to the end of the function: the many reads below then
    // share one parse of the file.
    const ini::ReadPass pass(optionIniPath());
    ini::setIniReadFile(optionIniPath());
    ini::setIniReadSection(QStringLiteral("general"));
    o.printInColor = isTrue(ini::iniRead(QStringLiteral("printInColor"), QStringLiteral("false")));
    const int tab = wholeNumber(QStringLiteral("tab"), 1);
    // Pages run from 0 to 2; a stored 3 or -1 opens page 1.
    o.tab = tab >= 0 && tab < pageCount ? tab : 1;
    const QString reduction = ini::iniRead(QStringLiteral("printerDataReduction"), QStringLiteral("1"));
    const QStringList valid{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // The text itself must match: "2" gives 2, but "02" or "4" falls back to 1.
    o.printerDataReduction = valid.contains(reduction) ? reduction.toInt() : 1;

    ini::setIniReadSection(QStringLiteral("graphic"));
    for (int n = 0; n < 4; ++n) {
        ChannelOptions& c = o.channel[std::size_t(n)];
        const QString d = QString::number(n);
        c.bkColor = wholeNumber(QStringLiteral("backColor") + d, OptionSettings::defaultBkColor);
        c.cursorColor = wholeNumber(QStringLiteral("cursorColor") + d, OptionSettings::defaultCursorColor);
        c.gridColor = wholeNumber(QStringLiteral("gridColor") + d, OptionSettings::defaultGridColor);
        c.sampleColor = wholeNumber(QStringLiteral("sampleColor") + d, OptionSettings::defaultSampleColor);
        c.refColor = wholeNumber(QStringLiteral("refColor") + d, OptionSettings::defaultRefColor);
        // One key serves all four channels, so each round reads the same value. The comparison
        // respects case: "Line" counts as pixels.
        o.lines = ini::iniRead(QStringLiteral("drawStyle"), QStringLiteral("line")) == QLatin1String("line");
    }

    ini::setIniReadSection(QStringLiteral("scale"));
    std::array<int, 4> on{};
    for (int n = 0; n < 4; ++n) {
        ChannelOptions& c = o.channel[std::size_t(n)];
        const QString d = QString::number(n);
        on[std::size_t(n)] = isTrue(ini::iniRead(QStringLiteral("channelOn") + d, QStringLiteral("true"))) ? 1 : 0;
        // A missing entry means normalize, whereas an entry with unknown text ends in the last
        // branch as automatic.
        const QString mode = ini::iniRead(QStringLiteral("ampScale") + d, QStringLiteral("normalize"));
        if (Global::sameTextIgnoreCase(mode, QStringLiteral("manual")))
            c.scaleMode = graph::ScaleMode::manual;
        else if (Global::sameTextIgnoreCase(mode, QStringLiteral("normalize")))
            c.scaleMode = graph::ScaleMode::normalize;
        else
            c.scaleMode = graph::ScaleMode::automatic;
        // The file holds the scale value, not its index, so the index is searched by exact
        // equality. A value that is not in the table selects index 0.
        const double v = vb::val(ini::iniRead(QStringLiteral("manualScale") + d, QStringLiteral("8")));
        int selected = 0;
        for (int k = 0; k < Global::preferredCount; ++k)
            if (Global::preferredValues[std::size_t(k)] == v) {
                selected = k;
                break;
            }
        c.manualScale = selected;
    }
    // Code, not the user, sets these boxes: no message, but one channel stays on.
    for (std::size_t n = 0; n < 4; ++n)
        o.channel[n].on = on[n];
    if (!o.anyChannelOn())
        o.channel[0].on = 1;
    // The fields above are assigned directly, which notifies nobody; this single call tells the
    // listener once the whole set is consistent.
    o.changed();
}

}  // namespace

QString optionIniPath()
{
    return paths::programFile(QStringLiteral("option.ini"));
}

OptionSettings& settings()
{
    Store& s = store();
    if (!s.read) {
        // Set before the read, so a call of settings() made while the read is running gets the
        // object as it stands instead of starting a second read.
        s.read = true;
        Global::globalInit();
        readInto(s.settings);
    }
    return s.settings;
}

void readinioption()
{
    Store& s = store();
    // The first settings() call already reads the file, so returning here avoids reading it twice.
    if (!s.read) {
        settings();
        return;
    }
    readInto(s.settings);
}

void writeinioption()
{
    // Fetched before anything is written: if nothing was loaded yet, this reads the file first, so
    // its values are written back rather than the defaults.
    const OptionSettings& o = settings();

    // Gathers the writes below; the file is written when the pass ends on return.
    const ini::WritePass pass(optionIniPath());
    ini::setIniWriteFile(optionIniPath());
    ini::setIniWriteSection(QStringLiteral("general"));
    ini::iniWrite(QStringLiteral("printInColor"), o.printInColor);
    ini::iniWrite(QStringLiteral("tab"), o.tab);
    ini::iniWrite(QStringLiteral("printerDataReduction"), o.printerDataReduction);

    ini::setIniWriteSection(QStringLiteral("graphic"));
    const QString drawStyle = o.lines ? QStringLiteral("line") : QStringLiteral("pixel");
    for (int n = 0; n < 4; ++n) {
        const ChannelOptions& c = o.channel[std::size_t(n)];
        const QString d = QString::number(n);
        ini::iniWrite(QStringLiteral("backColor") + d, c.bkColor);
        ini::iniWrite(QStringLiteral("cursorColor") + d, c.cursorColor);
        ini::iniWrite(QStringLiteral("gridColor") + d, c.gridColor);
        ini::iniWrite(QStringLiteral("sampleColor") + d, c.sampleColor);
        ini::iniWrite(QStringLiteral("refColor") + d, c.refColor);
        ini::iniWrite(QStringLiteral("drawStyle"), drawStyle);
    }

    ini::setIniWriteSection(QStringLiteral("scale"));
    for (int n = 0; n < 4; ++n) {
        const ChannelOptions& c = o.channel[std::size_t(n)];
        const QString d = QString::number(n);
        // Only the value 1 is on, as in anyChannelOn; any other number is stored as "False".
        ini::iniWrite(QStringLiteral("channelOn") + d, c.on == 1);
        const QString mode = c.scaleMode == graph::ScaleMode::manual      ? QStringLiteral("manual")
                             : c.scaleMode == graph::ScaleMode::normalize ? QStringLiteral("normalize")
                                                                          : QStringLiteral("auto");
        ini::iniWrite(QStringLiteral("ampScale") + d, mode);
        // Stores the table value, which readInto turns back into an index.
        ini::iniWrite(QStringLiteral("manualScale") + d, o.manualScaleValue(n));
    }
}

double manualScaleValue(int ch)
{
    return settings().manualScaleValue(ch);
}

void resetForTests()
{
    // Assigns over the existing object, so references from settings() stay valid but see default
    // values until the next settings() call reads the file.
    store() = Store{};
}

}  // namespace options_
