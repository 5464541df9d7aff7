// The save-as dialog: what each button does to the three answers, the close box, activation while "Ok to
// All" holds, and its texts.
#include "comm/transfer/saveas.h"
#include "common/testhome.h"

#include <QCoreApplication>
#include <QTest>

class SaveAsDialog : public TestHome {};

TEST_F(SaveAsDialog, EachButtonSetsItsAnswersAndHidesTheWindow)
{
    const struct {
        int button;
        bool before;  // cancelAll and okToAll before the click
        bool cancelThis, cancelAll, okToAll;
    } cases[] = {
        {0, false, true, false, false}, {1, false, false, false, false}, {2, false, false, false, true},
        {3, false, false, true, false}, {0, true, true, true, true},     {1, true, false, true, true},
        {2, true, false, true, true},   {3, true, false, true, true},
    };
    saveAs dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << ", flags before " << c.before);
        dialog.Restart();
        dialog.setCancelAll(c.before);
        dialog.setOkToAll(c.before);
        dialog.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(dialog.transfer_cancel_ok[std::size_t(c.button)], Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.cancelThis(), c.cancelThis);
        EXPECT_EQ(dialog.cancelAll(), c.cancelAll);
        EXPECT_EQ(dialog.okToAll(), c.okToAll);
    }
}

TEST_F(SaveAsDialog, ActivationAndTheCloseBox)
{
    saveAs dialog;
    // Closed by its title bar: the file is skipped, as with "Cancel this".
    dialog.Restart();
    dialog.setCancelThis(false);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.cancelThis()) << "activation sets it";
    dialog.close();
    EXPECT_TRUE(dialog.cancelThis());
    EXPECT_FALSE(dialog.cancelAll());

    // While "Ok to All" holds, activation leaves the answer as it is.
    dialog.setOkToAll(true);
    dialog.setCancelThis(false);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.cancelThis());
    dialog.hide();
}

TEST_F(SaveAsDialog, TextsWithoutALanguageFile)
{
    saveAs dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Save as");
    EXPECT_EQ(dialog.transfer_cancel_ok[0]->text(), "CANCEL");
    EXPECT_EQ(dialog.transfer_cancel_ok[1]->text(), "OK");
    EXPECT_EQ(dialog.transfer_cancel_ok[2]->text(), "Ok to All");
    EXPECT_EQ(dialog.transfer_cancel_ok[3]->text(), "Cancel All");
    dialog.hide();
}
