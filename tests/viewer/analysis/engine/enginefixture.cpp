/*
 * Resets the shared ini and session state before and after an engine test, and turns messages,
 * texts and sample rows into plain values to compare.
 */
#include "enginefixture.h"

#include "viewer/session/viewersession.h"
#include "viewer/settings/ini.h"

namespace {
void freshState()
{
    ini::state() = ini::State{};
    viewerSession().reset();
}
}  // namespace

void EngineTest::SetUp()
{
    TestHome::SetUp();
    installLanguageFiles();
    freshState();
    // Comes after freshState, which replaces the whole ini state.
    ini::setLanguageFile(QStringLiteral("english.txt"));
}

void EngineTest::TearDown()
{
    freshState();
    TestHome::TearDown();
}

QStringList EngineTest::messageTexts()
{
    QStringList texts;
    for (const ui::Message& m : script->messages)
        texts << m.text;
    return texts;
}

QString EngineTest::text(const char* key)
{
    return toolbox_::toolboxText(QString::fromLatin1(key));
}

OwnedBlock::OwnedBlock(std::int32_t n, double fs) : data(4 * std::size_t(n))
{
    block.samples = data;
    block.nSamplesPerChannel = n;
    // Duration in seconds: n = 8 at fs = 1000 gives 0.008.
    block.nSecPerChannel = float(n / fs);
    block.frq = fs;
}

std::vector<float> OwnedBlock::row(int ch) const
{
    const auto r = block.row(ch);
    return {r.begin(), r.end()};
}

void OwnedBlock::setRow(int ch, const std::vector<float>& values)
{
    // The length of values alone sets how much is copied, so it must not exceed the row's.
    std::copy(values.begin(), values.end(), block.row(ch).begin());
}
