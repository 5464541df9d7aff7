// The edit handlers of the instrument settings, called as the controls would call them once they accept input
// (the program keeps them disabled): limits of the threshold boxes, the arrows, and the changed flags.
#include "controlhome.h"

#include "comm/link/linkclock.h"

#include <QApplication>
#include <QTest>

namespace {

class InstrumentSettings : public ControlHome {
protected:
    void SetUp() override
    {
        ControlHome::SetUp();
        main = std::make_unique<mainform>();
        main->load_language();
        main->show();
        prot::state.Connected = true;
        for (QLineEdit* box : controls().trigg_level) {
            box->setEnabled(true);
            box->clear();
        }
    }
    void TearDown() override
    {
        main.reset();
        ControlHome::TearDown();
    }
    QLineEdit* box(int i) { return controls().trigg_level[std::size_t(i)]; }
    MainControls controls() const { return MainControls(*main); }
    std::unique_ptr<mainform> main;
};

}  // namespace

TEST_F(InstrumentSettings, ThresholdKeysStayWithinTheLimits)
{
    const struct {
        int box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {0, "201", "20"},                         // 201 is above 200
        {0, "200", "200"},   {2, "2a0.5", "20"},  // only digits, and 205 is above 200
        {3, "1001", "1001"}, {3, "1002", "100"}, {3, "99999", "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box(c.box)->clear();
        QTest::keyClicks(box(c.box), c.typed);
        EXPECT_EQ(box(c.box)->text(), c.shown);
    }
    // A digit replaces the selection, and the result counts.
    box(1)->setText("150");
    box(1)->selectAll();
    QTest::keyClicks(box(1), "9");
    EXPECT_EQ(box(1)->text(), "9");

    // Keys are dropped while busy, not connected, or while the instrument refuses clock setting.
    const std::function<void(bool)> conditions[] = {
        [this](bool on) { main->set_mouse_pointer(on ? 11 : 0); },
        [](bool on) { prot::state.Connected = !on; },
        [this](bool on) { main->session().ClockSyncLocked = on; },
    };
    for (const auto& condition : conditions) {
        box(0)->setText("1");
        box(0)->end(false);
        condition(true);
        QTest::keyClicks(box(0), "5");
        EXPECT_EQ(box(0)->text(), "1");
        EXPECT_FALSE(main->reg_time_combo_KeyPress('5'));
        condition(false);
    }
    QTest::keyClicks(box(0), "5");
    EXPECT_EQ(box(0)->text(), "15");

    // Enter moves on to the next box, from the last back to the first.
    QApplication::setActiveWindow(main.get());
    box(3)->setFocus();
    QTest::keyClick(box(3), Qt::Key_Return);
    EXPECT_TRUE(box(0)->hasFocus());
}

TEST_F(InstrumentSettings, LeavingABoxStoresItsValueOrRestoresTheStoredOne)
{
    main->session().Thresholds = {10, 20, 30, 40};
    const struct {
        int box;
        const char* text;
        const char* shown;
        float stored;
        bool changed;
    } cases[] = {
        {0, "12", "12", 12, true},
        {0, "12", "12", 12, false},  // the same value again is no change
        {1, "", "OFF", 0, true},
        {2, "OFF", "OFF", 0, true},
        {3, "MIC OFF", "MIC OFF", 1001, true},
        {3, "1001", "MIC OFF", 1001, false},
        {0, "201", "12", 12, false},  // above the limit: the stored value again
        {1, "x", "OFF", 0, false},
        {3, "-5", "MIC OFF", 1001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in box " + std::to_string(c.box));
        main->session().ThresholdsChanged = false;
        main->session().Timer2->stop();
        box(c.box)->setText(c.text);
        main->trigg_level_LostFocus(c.box);
        EXPECT_EQ(box(c.box)->text(), c.shown);
        EXPECT_EQ(main->session().Thresholds[std::size_t(c.box)], c.stored);
        EXPECT_EQ(main->session().ThresholdsChanged, c.changed);
        EXPECT_EQ(main->session().Timer2->isActive(), c.changed) << "a change wakes the worker";
    }
}

TEST_F(InstrumentSettings, ArrowsStepByOneWithinTheLimits)
{
    const struct {
        int box;
        float from;
        bool up;
        float to;
        const char* shown;
    } cases[] = {
        {0, 1, false, 0, "OFF"},
        {0, 0, false, 0, "---"},  // no step below "off": a threshold is never negative
        {3, 1000, true, 1001, "MIC OFF"},
        {3, 1001, true, 1001, "---"},
        {0, 200, true, 200, "---"},
        {2, 0, true, 1, "1"},
        {1, 57, false, 56, "56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + (c.up ? " up from " : " down from ") + std::to_string(c.from));
        main->session().Thresholds[std::size_t(c.box)] = c.from;
        main->session().ThresholdsChanged = false;
        box(c.box)->setText("---");
        const double before = linkclock::now();
        if (c.up)
            main->trigg_level_updown_UpClick(c.box);
        else
            main->trigg_level_updown_DownClick(c.box);
        EXPECT_EQ(main->session().Thresholds[std::size_t(c.box)], c.to);
        EXPECT_EQ(box(c.box)->text(), c.shown);
        EXPECT_EQ(main->session().ThresholdsChanged, c.from != c.to);
        if (c.from != c.to) {
            EXPECT_GE(main->session().ThresholdEditTime, before);
        }
    }
    // Not while the instrument refuses clock setting.
    main->session().ClockSyncLocked = true;
    main->session().Thresholds[0] = 5;
    main->trigg_level_updown_UpClick(0);
    EXPECT_EQ(main->session().Thresholds[0], 5);
}

TEST_F(InstrumentSettings, RegistrationEditsMarkTheGroupChanged)
{
    main->session().Timer2->stop();
    const double before = linkclock::now();
    controls().reg_time_combo->setCurrentIndex(15);
    main->reg_time_combo_Change();
    EXPECT_TRUE(main->session().RegParamsChanged);
    EXPECT_GE(main->session().RegParamsEditTime, before);
    EXPECT_TRUE(main->session().Timer2->isActive());
    EXPECT_EQ(main->session().registrationParamsPayload(), "16401")
        << "100 s, and the code of the first frequency item";
    // Connecting and disconnecting drop an unwritten edit.
    main->connection(false);
    EXPECT_FALSE(main->session().RegParamsChanged);
}
