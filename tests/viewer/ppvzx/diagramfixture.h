#pragma once
// PPV/ZX window and diagram tests: a program folder with the language files and a standards file, an event
// made of square half cycles whose peaks and frequencies are known, and a print device whose every call is
// read back.
#include "viewer/settings/viewerfixture.h"

#include "platform/printdevice.h"
#include "platform/qtprint.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace ppvzxtest {

// A half cycle of one sign: `span` - 1 samples of `peak`, then a zero sample. From zero to zero it lasts
// `span` samples, so at 1000 samples a second its frequency is 500 / span Hz.
struct HalfCycle {
    float peak;
    int span;
};

// Samples of alternating half cycles. The first and the last are never collected (the first is partial, and
// the last, with no zero after it, runs into the end of the record): give them a peak of your choice and
// expect the ones between.
inline std::vector<float> halfCycles(const std::vector<HalfCycle>& cycles)
{
    std::vector<float> x;
    float sign = 1;
    for (std::size_t k = 0; k < cycles.size(); ++k) {
        x.insert(x.end(), std::size_t(cycles[k].span - 1), sign * cycles[k].peak);
        if (k + 1 < cycles.size())
            x.push_back(0.0f);
        sign = -sign;
    }
    return x;
}

// A device whose calls are logged, one line each, as the device writes them for TELLURIX_DEVICE_LOG.
class LoggedDevice {
public:
    LoggedDevice()
    {
        file_ = dir_.filePath(QStringLiteral("device.log"));
        qputenv("TELLURIX_DEVICE_LOG", file_.toLocal8Bit());
        device_ = std::make_unique<PrintDevice>();
        qunsetenv("TELLURIX_DEVICE_LOG");
    }
    PrintDevice& operator*() { return *device_; }
    PrintDevice* operator->() { return device_.get(); }
    PrintDevice* get() { return device_.get(); }
    // The drawing calls, without the measuring ones.
    QStringList calls() const
    {
        QFile f(file_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(QStringLiteral("TextWidth")) && !line.startsWith(QStringLiteral("TextHeight")))
                lines << line;
        return lines;
    }

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<PrintDevice> device_;
};

class DiagramTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ini::setLanguageFile("english.txt");
        extraGraph_::state() = {};
        eventData = EventData{};
    }

    void writeStandards(const QByteArray& text) { writeFile(path("PPVZX.ini"), text); }
    // The window loaded afresh from the files, not shown.
    extraGraph& load()
    {
        Form<extraGraph>::unload();
        return Form<extraGraph>::get();
    }
    // Every channel holds its samples, recorded in the given unit codes, at 1000 samples a second.
    static void loadEvent(const std::array<std::vector<float>, 4>& channels,
                          std::array<std::uint8_t, 4> units = {2, 2, 2, 2})
    {
        eventData = EventData{};
        std::size_t n = 0;
        for (const auto& x : channels)
            n = std::max(n, x.size());
        eventData.nSamplesPerChannel = std::int32_t(n);
        eventData.dt = 0.001;
        for (int ch = 0; ch < 4; ++ch) {
            eventData.chInfo[std::size_t(ch)].unit = units[std::size_t(ch)];
            std::vector<float> x = channels[std::size_t(ch)];
            x.resize(n, 0.0f);
            eventData.samples.insert(eventData.samples.end(), x.begin(), x.end());
        }
    }
    // The markers of a channel that show.
    static std::vector<extraGraph_::DiagramMarker> shown(const std::vector<extraGraph_::DiagramMarker>& markers)
    {
        std::vector<extraGraph_::DiagramMarker> out;
        for (const auto& m : markers)
            if (m.visible)
                out.push_back(m);
        return out;
    }
    // The window's pictures and the printed pages kept for a look, when TELLURIX_SCREENSHOTS names a folder.
    static void keepWindow(QWidget& window, const QString& what);
    static void keepPdf(const QString& pdf, const QString& what);
};

}  // namespace ppvzxtest
