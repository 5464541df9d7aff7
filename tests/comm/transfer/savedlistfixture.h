#pragma once
// The saved-file panel over real widgets with a host playing the main window, on a data folder of its own.
#include "transferfixture.h"

#include <memory>

class SavedListHome : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_TRUE(data.isValid());
        prot::resetLinkState();
        list = std::make_unique<SavedFileList>(panel.controls, host);
    }
    void TearDown() override
    {
        list.reset();
        TestHome::TearDown();
    }

    QTemporaryDir data;
    TestHost host;
    PcPanel panel;
    std::unique_ptr<SavedFileList> list;
};
