/*
 * Resolves a window's widgets and menu actions into typed pointers in a single pass of the
 * constructor, so a test can read or click a control without a lookup of its own. A name that is
 * absent, or that belongs to a widget of another type, records a test failure and leaves that
 * pointer null while the remaining lookups go on. The struct owns nothing: its pointers are good
 * only while the window and its children live. ConnectedHome::controls() builds a new one at each
 * call, so each call repeats the lookups and their checks.
 */
#pragma once
// The main window's controls as the tests reach them: found by their object names, as a script driving the
// window would find them.
#include "comm/control/mainform.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <array>
#include <gtest/gtest.h>

struct MainControls {
    explicit MainControls(const mainform& window)
    {
        // W is deduced from the pointer passed in, so the declared type of the member decides
        // which widget type findChild accepts. EXPECT_NE rather than an ASSERT_ lets one run
        // report every missing control instead of just the first.
        auto find = [&window]<class W>(W*& control, const QString& name) {
            control = window.findChild<W*>(name);
            EXPECT_NE(control, nullptr) << "no control " << name.toStdString();
        };
        find(contact_butt, "contact_butt");
        find(time_read_butt, "time_read_butt");
        find(time_sync_butt, "time_sync_butt");
        find(refresh_inst_list, "refresh_inst_list");
        find(btnEditInstruments, "btnEditInstruments");
        find(ascii_butt, "ascii_butt");
        find(print_list_butt, "print_list_butt");
        find(inst_event_list, "inst_event_list");
        find(file_event_list, "file_event_list");
        find(reg_time_combo, "reg_time_combo");
        find(samp_freq_combo, "samp_freq_combo");
        find(cboInstruments, "cboInstruments");
        find(batt_volt, "batt_volt");
        find(cal_date, "cal_date");
        find(prog_version, "prog_version");
        find(lblHertz, "lblHertz");
        find(lblVersion, "lblVersion");
        find(battery_bar, "battery_bar");
        find(instrument_time, "instrument_time");
        find(pc_time, "pc_time");
        find(debug_text1, "debug_text1");
        find(Dir1, "Dir1");
        find(mabout, "mabout");
        find(mGeneralSetup, "mGeneralSetup");
        find(mlanguage, "mlanguage");
        find(mNewSoftware, "mNewSoftware");
        find(mExit, "mExit");
        // Elements of a control array carry their index in the object name, as in
        // "trigg_level(0)". The channel labels count from 1, so the pass with i = 0 looks up
        // "channel_label(1)" and stores it in slot 1.
        for (int i = 0; i < 4; ++i) {
            find(trigg_level[std::size_t(i)], QStringLiteral("trigg_level(%1)").arg(i));
            find(trigg_level_updown[std::size_t(i)], QStringLiteral("trigg_level_updown(%1)").arg(i));
            find(channel_label[std::size_t(i + 1)], QStringLiteral("channel_label(%1)").arg(i + 1));
        }
        for (int i = 0; i < 3; ++i)
            find(transfer_butt[std::size_t(i)], QStringLiteral("transfer_butt(%1)").arg(i));
        for (int i = 0; i < 7; ++i) {
            find(Label1[std::size_t(i)], QStringLiteral("Label1(%1)").arg(i));
            find(Label2[std::size_t(i)], QStringLiteral("Label2(%1)").arg(i));
        }
    }

    QPushButton* contact_butt = nullptr;
    QPushButton* time_read_butt = nullptr;
    QPushButton* time_sync_butt = nullptr;
    QPushButton* refresh_inst_list = nullptr;
    QPushButton* btnEditInstruments = nullptr;
    QPushButton* ascii_butt = nullptr;
    QPushButton* print_list_butt = nullptr;
    QListWidget* inst_event_list = nullptr;
    QListWidget* file_event_list = nullptr;
    QComboBox* reg_time_combo = nullptr;
    QComboBox* samp_freq_combo = nullptr;
    QComboBox* cboInstruments = nullptr;
    QLabel* batt_volt = nullptr;
    QLabel* cal_date = nullptr;
    QLabel* prog_version = nullptr;
    QLabel* lblHertz = nullptr;
    QLabel* lblVersion = nullptr;
    QProgressBar* battery_bar = nullptr;
    QLineEdit* instrument_time = nullptr;
    QLineEdit* pc_time = nullptr;
    QLineEdit* debug_text1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QAction* mabout = nullptr;
    QAction* mGeneralSetup = nullptr;
    QAction* mlanguage = nullptr;
    QAction* mNewSoftware = nullptr;
    QAction* mExit = nullptr;
    std::array<QLineEdit*, 4> trigg_level{};
    std::array<QScrollBar*, 4> trigg_level_updown{};
    // Five slots for four labels keep the index equal to the number in the object name; slot 0 is
    // never filled and stays null.
    std::array<QLabel*, 5> channel_label{};  // 1..4
    std::array<QPushButton*, 3> transfer_butt{};
    std::array<QLabel*, 7> Label1{};
    std::array<QLabel*, 7> Label2{};
};
