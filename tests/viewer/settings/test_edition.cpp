// The two editions: title and the analysis controls of the main, options and print-options windows; the
// About box.
#include "viewer/settings/viewerfixture.h"

#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/dialogs/about.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using EditionTest = ViewerTest;

// Builds the windows once per edition and checks which titles and analysis controls they carry,
// then checks the texts of the About box and how it hides and returns. The edition is a global
// setting that the windows take up as they are loaded, so each test sets it before fetching any
// window.
TEST_F(EditionTest, TitleAndAnalysisControlsFollowTheEdition)
{
    const struct {
        bool analysis;
        const char* title;
    } editions[] = {{true, "Tellurix Event Analysis"}, {false, "Tellurix Event Presentation"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.title);
        // Windows left from the previous round would still carry the other edition. They are
        // unloaded and the global set-up is reset before the edition changes, so the windows
        // fetched below are built anew.
        forms::unloadAll();
        Global::resetGlobalInitForTests();
        WithOrWithoutAnalysis::setEditionForTests(e.analysis);
        zeq& main = Form<zeq>::get();
        EXPECT_EQ(main.windowTitle(), e.title);
        EXPECT_EQ(Form<About>::get().lblAppTitle->text(), e.title);
        EXPECT_EQ(main.welcomeLabel->text(), QString("Welcome to ") + e.title);
        EXPECT_EQ(main.mAbout->text(), QString("&About ") + e.title + "...");
        // isHidden reads the control's own flag. isVisible would also be false for a control that
        // is not hidden but sits in a window not yet shown, so it could not tell the editions
        // apart.
        EXPECT_EQ(main.toolboxButton->isHidden(), !e.analysis);
        EXPECT_EQ(main.frqButt->isHidden(), !e.analysis);
        const options& o = Form<options>::get();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(o.manualScaleFrq[i]->isHidden(), !e.analysis);
            EXPECT_EQ(o.frq[i]->isHidden(), !e.analysis);
        }
        const preview& p = Form<preview>::get();
        EXPECT_EQ(p.Picture3->isHidden(), !e.analysis);
        EXPECT_EQ(p.fft_all->isHidden(), !e.analysis);
        EXPECT_EQ(p.fft_sel->isHidden(), !e.analysis);
    }
}

TEST_F(EditionTest, AboutBoxShowsVersionDateAndBuildsTheMailSubject)
{
    // The edition without analysis is chosen, so the mail subject below must carry "Presentation".
    WithOrWithoutAnalysis::setEditionForTests(false);
    Form<zeq>::get();
    About& about = Form<About>::get();
    EXPECT_EQ(about.versionLabel->text(), "Version " + Global::versionText);
    EXPECT_EQ(about.compiledate->text(), Global::compileDate);
    EXPECT_TRUE(about.windowTitle().isEmpty());
    EXPECT_EQ(About::mailLink(), "mailto:" + About::supportAddress +
                                     "?subject=Tellurix Event Presentation support, program version " +
                                     Global::versionText);

    about.show();
    // The box is moved away from where it first appeared; a second showing that placed it anew
    // would then differ from the saved position.
    about.move(about.pos() + QPoint(40, 30));
    const QPoint moved = about.pos();
    about.Command1->click();
    EXPECT_FALSE(about.isVisible());
    about.show();
    EXPECT_EQ(about.pos(), moved);  // hidden, not unloaded: the next showing keeps the place
    // The title is centred in its frame. The integer division drops a half pixel when the
    // difference of the widths is odd.
    EXPECT_EQ(about.lblAppTitle->x(), (about.fraAll->width() - about.lblAppTitle->width()) / 2);
}

}  // namespace
