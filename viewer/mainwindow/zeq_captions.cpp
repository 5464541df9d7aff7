// What the main window installs at start-up: every window's caption routine and its hooks (mainwindowhooks);
// and the main window's own caption routines and edition title.
#include "viewer/mainwindow/zeq_.h"

#include "viewer/analysis/analysiswindows.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/mainwindowhooks.h"
#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/select_play_channel.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/ppvzx/ppvzxwindows.h"
#include "viewer/printing/printingwindows.h"
#include "viewer/settings/dialogs/about.h"
#include "viewer/settings/dialogs/captions.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/dialogs/settingsdialogs.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

using captions::caption;
using language_::text;

// Shared by setMainTexts and setSelectChannelsTexts. Both select the "select_channels" section
// first, because text() is given a key alone and looks it up in the current section.
void captionSelectChannels(select_channels& w)
{
    caption(static_cast<QWidget*>(&w), text("caption"));
    caption(w.text, text("text"));
}

// Captions the menus, buttons and labels of the main window. The keys down to "more" belong to the
// "zeq" section, so a new main window caption has to go above the nextSection call; below it the
// same key would be looked up in another section.
void setMainTexts()
{
    zeq& w = Form<zeq>::get();
    language_::beginSection(QStringLiteral("zeq"));
    // One title serves both the welcome text and the About entry, and applyEditionTitle takes the
    // window's title from the same function, so the three agree.
    const QString title = WithOrWithoutAnalysis::editionTitle();
    caption(w.welcomeLabel, text("welcome") + QLatin1Char(' ') + title);
    caption(w.mAbout, text("mAbout") + QLatin1Char(' ') + title + QStringLiteral("..."));
    caption(w.loadingLabel, text("loading"));
    caption(w.mFile, text("mFile"));
    caption(w.mOpen, text("mOpen"));
    caption(w.mSavePicture, text("mSavePicture"));
    caption(w.mSavePictureZoomed, text("mSavePictureZoomed"));
    caption(w.mPrint, text("mPrint"));
    caption(w.print_butt, text("mPrint"));
    caption(w.mExit, text("mExit"));
    caption(w.mextra, text("mExtra"));
    caption(w.mPlay, text("mPlay"));
    caption(w.mView, text("mView"));
    caption(w.mToolbar, text("mToolbar"));
    caption(w.mSampleInfo, text("mSampleInfo"));
    caption(w.mChannelInfo, text("mChannelInfo"));
    caption(w.mCursor, text("mCursor"));
    caption(w.mOptions, text("mOptions"));
    caption(w.mRef, text("mRef"));
    caption(w.mInsertRef, text("mInsertRef"));
    caption(w.mRemoveRef, text("mRemoveRef"));
    caption(w.copy_to_clipboard, text("copy_to_clipboard"));
    // The array counts from 0 and the captions from 1: ch[0] gets the channel word followed by "
    // &1". The ampersand makes the digit the entry's keyboard mnemonic.
    for (int i = 0; i < 4; ++i)
        caption(w.ch[i], text("channel") + QStringLiteral(" &") + QString::number(i + 1));
    caption(w.mHelp, text("mHelp"));
    caption(w.scaleLabel, text("timescale"));
    caption(w.zoomLabel, text("zoom"));
    caption(w.viewXgraphButton, text("viewExtraGraph"));
    caption(w.refLabel, text("refLabel"));
    // The blank in front and the colon behind are added here, so the language file holds the bare
    // word. The four labels below follow the same pattern.
    caption(w.clientLabel, QLatin1Char(' ') + text("client") + QLatin1Char(':'));
    caption(w.operationLabel, QLatin1Char(' ') + text("operation") + QLatin1Char(':'));
    caption(w.locationLabel, QLatin1Char(' ') + text("location") + QLatin1Char(':'));
    caption(w.operatorLabel, QLatin1Char(' ') + text("operator") + QLatin1Char(':'));
    caption(w.notesLabel, QLatin1Char(' ') + text("notes") + QLatin1Char(':'));
    caption(w.toolboxButton, text("toolbox"));
    caption(w.frqButt, text("frqbutton"));
    caption(w.more_client_info_button, text("more"));
    // The channel-group chooser is loaded only while it asks, and then captions itself.
    language_::nextSection(QStringLiteral("select_channels"));
    // ifLoaded is used in place of get so that a chooser which is not loaded is passed over, while
    // one that is open changes language together with the main window.
    if (select_channels* chooser = Form<select_channels>::ifLoaded())
        captionSelectChannels(*chooser);
}

// The chooser's own caption routine, for when it is captioned by itself. It opens the section with
// beginSection, where setMainTexts moves on to it from "zeq".
void setSelectChannelsTexts()
{
    select_channels& w = Form<select_channels>::get();
    language_::beginSection(QStringLiteral("select_channels"));
    captionSelectChannels(w);
}

// Gathers its texts from three sections in turn: the buttons from "option", the channel word from
// "zeq", where the main window finds it too, and the title from "play". Moving a text() call
// across a nextSection call changes where its key is looked up.
void setPlayChannelTexts()
{
    select_play_channel& w = Form<select_play_channel>::get();
    language_::beginSection(QStringLiteral("option"));
    caption(w.ok, text("ok"));
    caption(w.cancel, text("cancel"));
    language_::nextSection(QStringLiteral("zeq"));
    const QString channel = text("channel");
    // Option1 is indexed from 1 here, so the index is also the number shown: Option1[1] reads
    // channel 1. The word is fetched once before the loop.
    for (std::size_t i = 1; i <= 4; ++i)
        caption(w.Option1[i], channel + QStringLiteral(" %1").arg(i));  // 1-4 whatever the channel group
    language_::nextSection(QStringLiteral("play"));
    caption(static_cast<QWidget*>(&w), text("title"));
}

// All the texts come from one section, so the order of the captions does not matter once it is
// selected. The cast hands the window itself to caption as a plain QWidget.
void setExtraInfoTexts()
{
    extrainfo& w = Form<extrainfo>::get();
    language_::beginSection(QStringLiteral("extrainfo"));
    caption(static_cast<QWidget*>(&w), text("caption"));
    caption(w.companylabel, text("company"));
    caption(w.bilagaLabel, text("supplement"));
    caption(w.freeLabel, text("free"));
    caption(w.cancel, text("cancel"));
    caption(w.ok, text("ok"));
}

}  // namespace

namespace zeq_ {

// Hands over the caption routines as function pointers and calls none of the four above itself.
// The other groups of windows register through their own functions first, then the main window's
// four, and the hooks go in last.
void registerWindows()
{
    settingsDialogs::registerWindows();
    analysisWindows::registerWindows();
    ppvzxWindows::registerWindows();
    printingWindows::registerWindows();
    language_::registerWindow(language_::Window::main, &setMainTexts);
    language_::registerWindow(language_::Window::selectChannels, &setSelectChannelsTexts);
    language_::registerWindow(language_::Window::playChannel, &setPlayChannelTexts);
    language_::registerWindow(language_::Window::extraInfo, &setExtraInfoTexts);

    mainWindowHooks::install();
}

}  // namespace zeq_

namespace WithOrWithoutAnalysis {

// withAnalysis decides on the toolbox and frequency buttons here and on the matching pair of
// controls for each of the four channels in the options window. They are hidden, not removed, so
// code that refers to them still finds valid widgets.
void applyEditionTitle()
{
    zeq& main = Form<zeq>::get();
    main.setWindowTitle(editionTitle());
    main.toolboxButton->setVisible(withAnalysis());
    main.frqButt->setVisible(withAnalysis());
    options& dialog = Form<options>::get();
    for (int i = 0; i < 4; ++i) {
        dialog.manualScaleFrq[i]->setVisible(withAnalysis());
        dialog.frq[i]->setVisible(withAnalysis());
    }
    Form<About>::get().lblAppTitle->setText(editionTitle());
}

}  // namespace WithOrWithoutAnalysis
