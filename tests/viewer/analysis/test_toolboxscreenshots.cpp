// Pictures of the toolbox for a look by eye: chains made with the buttons and loaded from a macro, both
// dialogs as they ask, and the main window showing a result. Written only when TELLURIX_SCREENSHOTS names a
// folder.
#include "toolboxfixture.h"

#include "viewer/analysis/engine/token.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ToolboxScreenshots = ToolboxTest;

TEST_F(ToolboxScreenshots, ChainsDialogsAndTheResult)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set TELLURIX_SCREENSHOTS to a folder to write the pictures";

    toolbox& t = openToolbox();
    chooseMacro(t, 0);  // chains 0 and 2 as a macro shows them
    t.opGrid_GotFocus(1);
    Asked frequency;
    whenShown<toolboxFrequencySelector>(frequency, [&](toolboxFrequencySelector& d) {
        d.frq->setText("12");
        QTest::qWait(20);
        EXPECT_TRUE(d.grab().save(folder + "/toolboxFrequencySelector-asking.png"));
        d.ok->click();
    });
    t.opButt[toolbox_::opHiPass]->click();
    t.opButt[toolbox_::opComfortDin]->click();
    Asked resultant;
    whenShown<toolboxResultantSelection>(resultant, [&](toolboxResultantSelection& d) {
        d.inCh[1]->setChecked(true);
        d.inCh[2]->setChecked(true);
        d.outCh->setCurrentIndex(3);
        QTest::qWait(20);
        EXPECT_TRUE(d.grab().save(folder + "/toolboxResultantSelection-asking.png"));
        d.ok->click();
    });
    t.opButt[toolbox_::opResultant]->click();
    t.opGrid_GotFocus(3);
    t.opButt[toolbox_::opSwedishStandard]->click();
    t.intOn[3]->setChecked(true);
    t.selectEntry(1, 1);
    t.resize(760, 520);
    QTest::qWait(20);
    ASSERT_TRUE(t.grab().save(folder + "/toolbox-chains.png"));

    t.showButt->click();
    EXPECT_TRUE(script->messages.isEmpty());
    QTest::qWait(20);
    ASSERT_TRUE(main->grab().save(folder + "/zeq-toolboxresult.png"));
}

}  // namespace
