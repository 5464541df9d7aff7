// The toolbox's two parameter dialogs, each shown modally as the toolbox shows it and answered as a user would.
#include "viewer/settings/viewerfixture.h"

#include "platform/updown.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/analysis/toolboxfrequencyselector.h"
#include "viewer/analysis/toolboxresultantselection.h"
#include "viewer/settings/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

class ToolboxDialogs : public ViewerTest {};

// Runs act on the dialog once it is up; still open afterwards, it is closed with the close box. True when the
// dialog was up.
template <class Dialog>
bool answer(const std::function<void(Dialog&)>& act, const std::function<void()>& show, bool* stillOpen)
{
    // The zero timer is queued before show(), which blocks in the dialog's own event loop; that
    // loop fires the lambda. The lambda refers to locals of this function, so show must run an
    // event loop before it returns.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        Dialog* d = Form<Dialog>::ifLoaded();
        // Leaves *stillOpen untouched when no dialog is up, which is why callers start it at
        // false.
        if (!d || !d->isVisible())
            return;
        shown = true;
        act(*d);
        *stillOpen = d->isVisible();
        // A refused answer keeps the modal loop running, and without this close show() would not
        // return.
        if (*stillOpen)
            d->close();
    });
    show();
    EXPECT_FALSE(Form<Dialog>::loaded());  // unloaded again, so the next opening starts afresh
    return shown;
}

TEST_F(ToolboxDialogs, ResultantTakesTwoOrThreeInputsAndAnyOutput)
{
    // One text serves twice: as the window title and, with "!" added, as the refusal message.
    const QString ask = toolbox_::toolboxText("selectNchannels");
    const struct {
        std::vector<int> inputs;  // 1-based
        int output;
        // Entries 0 to 3 flag the input channels and entry 4 is the 1-based output: inputs 2, 3, 4
        // with output 2 give {0, 1, 1, 1, 2}.
        std::array<int, 5> roles;  // roles[0] == -1: refused
    } cases[] = {
        {{1, 2}, 3, {1, 1, 0, 0, 3}}, {{2, 3, 4}, 2, {0, 1, 1, 1, 2}},  // the output may be an input
        {{1}, 1, {-1, 0, 0, 0, 0}},   {{1, 2, 3, 4}, 4, {-1, 0, 0, 0, 0}}, {{}, 1, {-1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs.size());
        script->messages.clear();
        // Reset for each case, so a refused one must still equal this array, which shows that
        // nothing was written.
        toolbox::resultantRoles = {toolbox::noRoles, 0, 0, 0, 0};
        bool stillOpen = false, fresh = false;
        const bool shown = answer<toolboxResultantSelection>(
            [&](toolboxResultantSelection& d) {
                // Looks at the state before the answer is given: a tick or output choice left by
                // the previous case fails here.
                fresh = d.windowTitle() == ask && d.outCh->currentText() == "1" && d.outCh->count() == 4;
                for (QCheckBox* box : d.inCh)
                    fresh = fresh && !box->isChecked();
                for (int i : c.inputs)
                    d.inCh[std::size_t(i - 1)]->setChecked(true);
                d.outCh->setCurrentIndex(c.output - 1);
                d.ok->click();
            },
            &toolboxResultantSelection::showModal, &stillOpen);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(fresh);
        EXPECT_EQ(toolbox::resultantRoles, c.roles);
        const bool refused = c.roles[0] == toolbox::noRoles;
        EXPECT_EQ(stillOpen, refused);
        EXPECT_EQ(messageTexts(), refused ? QStringList({ask + "!"}) : QStringList());
    }

    // Closed with the close box: the sentinel stays.
    toolbox::resultantRoles = {toolbox::noRoles, 0, 0, 0, 0};
    bool stillOpen = false;
    answer<toolboxResultantSelection>(
        [](toolboxResultantSelection& d) {
            // Two inputs would be accepted by OK, so the sentinel can stay only because the dialog
            // was closed.
            d.inCh[0]->setChecked(true);
            d.inCh[1]->setChecked(true);
            d.close();
        },
        &toolboxResultantSelection::showModal, &stillOpen);
    EXPECT_EQ(toolbox::resultantRoles[0], toolbox::noRoles);
}

// Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. The limits apply after
// rounding: 0.4 becomes 0 and is refused. Trailing letters are ignored, but an exponent counts as
// part of the number: 1e9 is refused, where reading only the 1 would be accepted.
TEST_F(ToolboxDialogs, FrequencyIsTheTextsLeadingNumberToTheNearestWholeHzWithinTheLimits)
{
    const QString badfrq = toolbox_::toolboxText("badfrq") + " 1 - 2000";
    const struct {
        const char* text;
        int answer;  // noFrequency: refused with the message
    } cases[] = {
        {"12.5", 12},
        {"13.5", 14},
        {"12abc", 12},
        {"80", 80},
        {"1", 1},
        {"2000", 2000},
        {"0.4", toolbox::noFrequency},
        {"0", toolbox::noFrequency},
        {"2001", toolbox::noFrequency},
        {"abc", toolbox::noFrequency},
        {"", toolbox::noFrequency},
        {"-5", toolbox::noFrequency},
        {"1e9", toolbox::noFrequency},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        script->messages.clear();
        // A refused case must leave this value as it is, since the dialog writes only an accepted
        // answer.
        toolbox::selectedFrequency = toolbox::noFrequency;
        bool stillOpen = false;
        QString title, design;
        answer<toolboxFrequencySelector>(
            [&](toolboxFrequencySelector& d) {
                title = d.windowTitle();
                // Read before the field is overwritten; 80 is what it holds when showModal gets no
                // starting text.
                design = d.frq->text();
                d.frq->setText(QString::fromLatin1(c.text));
                d.ok->click();
            },
            [] { toolboxFrequencySelector::showModal("Corner"); }, &stillOpen);
        EXPECT_EQ(title, "Corner");
        EXPECT_EQ(design, "80");
        EXPECT_EQ(toolbox::selectedFrequency, c.answer);
        const bool refused = c.answer == toolbox::noFrequency;
        EXPECT_EQ(stillOpen, refused);
        EXPECT_EQ(messageTexts(), refused ? QStringList({badfrq}) : QStringList());
    }

    // The close box answers nothing; an edit starts from the present corner.
    toolbox::selectedFrequency = toolbox::noFrequency;
    bool stillOpen = false;
    QString shownText;
    answer<toolboxFrequencySelector>(
        [&](toolboxFrequencySelector& d) {
            // 40 lies within the limits, so OK would have stored it.
            shownText = d.frq->text();
            d.frq->setText("40");
            d.close();
        },
        [] { toolboxFrequencySelector::showModal("Corner", "25"); }, &stillOpen);
    EXPECT_EQ(shownText, "25");
    EXPECT_EQ(toolbox::selectedFrequency, toolbox::noFrequency);
}

// The fraction goes before the step: 12.5 up gives 13, while 13.5 rounded as OK does would give
// 14. The limits apply after the step: 5000 down becomes 4999 and then 2000, not 1999. Text
// without a number ends at the lower limit when stepped down.
TEST_F(ToolboxDialogs, TheStepperMovesTheNumberByOneWithinTheLimits)
{
    toolboxFrequencySelector& d = Form<toolboxFrequencySelector>::get();
    EXPECT_EQ(d.upDown->lower(), toolboxFrequencySelector::lowestFrequency);
    EXPECT_EQ(d.upDown->upper(), toolboxFrequencySelector::highestFrequency);
    const struct {
        const char* text;
        bool up;
        const char* after;
    } cases[] = {
        {"80", true, "81"}, {"80", false, "79"}, {"12.5", true, "13"},    {"2000", true, "2000"},
        {"1", false, "1"},  {"abc", false, "1"}, {"5000", false, "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        d.frq->setText(QString::fromLatin1(c.text));
        (c.up ? d.upDown->up : d.upDown->down)->click();
        EXPECT_EQ(d.frq->text(), c.after);
    }
    d.frq->setText("80");
    // The arrow keys in the field step it as the buttons do: 80, 81, 82, then back to 81.
    QTest::keyClick(d.frq, Qt::Key_Up);
    QTest::keyClick(d.frq, Qt::Key_Up);
    QTest::keyClick(d.frq, Qt::Key_Down);
    EXPECT_EQ(d.frq->text(), "81");
    // get() loaded the form without showModal, so it is unloaded by hand; otherwise a later test
    // would find this text in it.
    Form<toolboxFrequencySelector>::unload();
}

}  // namespace
