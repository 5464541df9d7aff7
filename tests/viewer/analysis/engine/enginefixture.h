#pragma once
// An engine test works in its own program folder with the language files installed; the event, the toolbox's
// units and flags and the ini layer's names start afresh, and a scripted ui records every message.
#include "common/testhome.h"
#include "platform/qtprint.h"

#include "viewer/analysis/engine/toolbox_.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class EngineTest : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList messageTexts();
    static QString text(const char* key);  // the English text of key in section "toolbox"
};

// Four channels of n samples with their own storage, viewed as the engine's sample block.
struct OwnedBlock {
    OwnedBlock(std::int32_t n, double fs);
    OwnedBlock(const OwnedBlock&) = delete;  // the block views the storage
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    std::vector<float> data;
    toolbox_::SampleBlock block;
    std::vector<float> row(int ch) const;
    void setRow(int ch, const std::vector<float>& values);
};
