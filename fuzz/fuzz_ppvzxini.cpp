// fuzz-libs: tlx_viewer_ppvzx tlx_viewer_settings
// Any bytes as the PPV/ZX standards file "PPVZX.ini": the reader gives labels and standards without crashing,
// at most 100 limit lines per standard, and every tick and limit-line point of every standard maps to a finite
// coordinate or to none.
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui.h"
#include "viewer/ppvzx/axismapping.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/ppvzxfile.h"

namespace {

struct Setup {
    QTemporaryDir dir;
    std::shared_ptr<ui::ScriptedBackend> script = std::make_shared<ui::ScriptedBackend>();
    Setup() { ui::setBackend(script); }  // answers Yes to the ini layer's question about its error text
};

Setup& setup()
{
    static Setup s;
    return s;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_ppvzxini: %s\n", what);
        std::abort();
    }
}

void checkMapped(const std::optional<double>& p)
{
    check(!p || std::isfinite(*p), "a coordinate that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup& s = setup();
    s.script->messages.clear();
    const QString file = s.dir.filePath(QStringLiteral("PPVZX.ini"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    extraGraph_::PpvzxFile read = extraGraph_::readPpvzxFile(file);
    check(!read.xLabelValues.empty() && !read.yLabelValues.empty(), "a label list without values");
    for (const extraGraph_::PpvzxStandard& standard : read.ppvzxStandards)
        check(standard.limitLines.size() <= 100, "more than 100 limit lines");

    extraGraph_::State& model = extraGraph_::state();
    model = {};
    model.xLabelValues = std::move(read.xLabelValues);
    model.yLabelValues = std::move(read.yLabelValues);
    model.ppvzxStandards = std::move(read.ppvzxStandards);
    model.innerWidth = 6000;
    model.innerHeight = 4000;
    const extraGraph_::MessageSink ignore = [](const QString&) {};
    const int standards = int(model.ppvzxStandards.size());
    for (int k = std::min(standards, 1) - 1; k < std::min(standards, 8); ++k) {  // -1: the neutral standard
        model.selectedStandard = k;
        for (const double x : model.xLabelValues)
            checkMapped(extraGraph_::xToPixel(x, ignore));
        for (const double y : model.yLabelValues)
            checkMapped(extraGraph_::yToPixel(y, ignore));
        if (k < 0)
            continue;
        for (const auto& line : model.ppvzxStandards[std::size_t(k)].limitLines)
            for (const extraGraph_::PpvzxPoint& p : line) {
                checkMapped(extraGraph_::xToPixel(p.x, ignore));
                checkMapped(extraGraph_::yToPixel(p.y, ignore));
            }
    }
    return 0;
}
