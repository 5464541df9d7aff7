#include "viewer/settings/language_.h"

#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/select_play_channel.h"
#include "viewer/mainwindow/zeq.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/preview_form.h"
#include "viewer/settings/channelbox.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace language_ {

namespace {

// Called once the window exists: creating it runs its load handling, which may read other files and
// sections (the PPV/ZX window reads its settings files) and so change the current ones.
void begin(const QString& section)
{
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(section);
}

void section(const QString& name)
{
    ini::setIniReadSection(name);
}

QString t(const char* key)
{
    return ini::languageText(QString::fromLatin1(key));
}

void caption(QLabel* w, const QString& text) { w->setText(text); }
void caption(QAbstractButton* w, const QString& text) { w->setText(text); }
void caption(QGroupBox* w, const QString& text) { w->setTitle(text); }
void caption(QAction* w, const QString& text) { w->setText(text); }
void caption(QMenu* w, const QString& text) { w->setTitle(text); }
void caption(QWidget* window, const QString& text) { window->setWindowTitle(text); }

void captionSelectChannels(select_channels& w)
{
    caption(static_cast<QWidget*>(&w), t("caption"));
    caption(w.text, t("text"));
}

}  // namespace

void setMainTexts()
{
    zeq& w = Form<zeq>::get();
    begin(QStringLiteral("zeq"));
    const QString title = WithOrWithoutAnalysis::editionTitle();
    caption(w.welcomeLabel, t("welcome") + QLatin1Char(' ') + title);
    caption(w.mAbout, t("mAbout") + QLatin1Char(' ') + title + QStringLiteral("..."));
    caption(w.loadingLabel, t("loading"));
    caption(w.mFile, t("mFile"));
    caption(w.mOpen, t("mOpen"));
    caption(w.mSavePicture, t("mSavePicture"));
    caption(w.mSavePictureZoomed, t("mSavePictureZoomed"));
    caption(w.mPrint, t("mPrint"));
    caption(w.print_butt, t("mPrint"));
    caption(w.mExit, t("mExit"));
    caption(w.mextra, t("mExtra"));
    caption(w.mPlay, t("mPlay"));
    caption(w.mView, t("mView"));
    caption(w.mToolbar, t("mToolbar"));
    caption(w.mSampleInfo, t("mSampleInfo"));
    caption(w.mChannelInfo, t("mChannelInfo"));
    caption(w.mCursor, t("mCursor"));
    caption(w.mOptions, t("mOptions"));
    caption(w.mRef, t("mRef"));
    caption(w.mInsertRef, t("mInsertRef"));
    caption(w.mRemoveRef, t("mRemoveRef"));
    caption(w.copy_to_clipboard, t("copy_to_clipboard"));
    for (int i = 0; i < 4; ++i)
        caption(w.ch[i], t("channel") + QStringLiteral(" &") + QString::number(i + 1));
    caption(w.mHelp, t("mHelp"));
    caption(w.scaleLabel, t("timescale"));
    caption(w.zoomLabel, t("zoom"));
    caption(w.viewXgraphButton, t("viewExtraGraph"));
    caption(w.refLabel, t("refLabel"));
    caption(w.clientLabel, QLatin1Char(' ') + t("client") + QLatin1Char(':'));
    caption(w.operationLabel, QLatin1Char(' ') + t("operation") + QLatin1Char(':'));
    caption(w.locationLabel, QLatin1Char(' ') + t("location") + QLatin1Char(':'));
    caption(w.operatorLabel, QLatin1Char(' ') + t("operator") + QLatin1Char(':'));
    caption(w.notesLabel, QLatin1Char(' ') + t("notes") + QLatin1Char(':'));
    caption(w.toolboxButton, t("toolbox"));
    caption(w.frqButt, t("frqbutton"));
    caption(w.more_client_info_button, t("more"));
    // The channel-group chooser is loaded only while it asks, and then captions itself.
    section(QStringLiteral("select_channels"));
    if (select_channels* chooser = Form<select_channels>::ifLoaded())
        captionSelectChannels(*chooser);
}

void setSelectChannelsTexts()
{
    select_channels& w = Form<select_channels>::get();
    begin(QStringLiteral("select_channels"));
    captionSelectChannels(w);
}

void setPlayChannelTexts()
{
    select_play_channel& w = Form<select_play_channel>::get();
    begin(QStringLiteral("option"));
    caption(w.ok, t("ok"));
    caption(w.cancel, t("cancel"));
    section(QStringLiteral("zeq"));
    const QString channel = t("channel");
    for (int i = 1; i <= 4; ++i)
        caption(w.Option1[std::size_t(i)], channel + QStringLiteral(" %1").arg(i));  // 1-4 whatever the group
    section(QStringLiteral("play"));
    caption(static_cast<QWidget*>(&w), t("title"));
}

void setOptionsTexts()
{
    options& w = Form<options>::get();
    begin(QStringLiteral("option"));
    caption(static_cast<QWidget*>(&w), t("title"));
    caption(w.ok, t("ok"));
    caption(w.cancel, t("cancel"));
    caption(w.apply, t("apply"));
    w.SSTab1->setTabText(0, t("general"));
    w.SSTab1->setTabText(1, t("graphics"));
    w.SSTab1->setTabText(2, t("scalemode"));
    caption(w.languageFrame, t("language"));
    caption(w.saveSettings, t("saveSettings"));
    caption(w.printFrame, t("print"));
    caption(w.printInColor, t("printInColor"));
    caption(w.lineWidthLabel, t("lineWidth"));
    caption(w.Frame2, t("datareduc"));
    w.printerDataReduction->setItemText(1, QStringLiteral("max 1% ") + t("deviation"));
    w.printerDataReduction->setItemText(2, QStringLiteral("max 2% ") + t("deviation"));
    w.printerDataReduction->setItemText(3, QStringLiteral("max 5% ") + t("deviation"));
    w.printerDataReduction->setItemText(0, QStringLiteral("Maximal ") + t("resolution"));
    caption(w.sameColor, t("sameColor"));
    caption(w.defaultColors, t("defaultColor"));
    caption(w.backColorLabel[0], t("backColor"));
    caption(w.cursorColorLabel[0], t("cursorColor"));
    caption(w.gridColorLabel[0], t("gridColor"));
    caption(w.sampleColorLabel[0], t("sampleColor"));
    caption(w.refColorLabel[0], t("refColor"));
    for (int i = 1; i < 4; ++i) {
        caption(w.backColorLabel[i], w.backColorLabel[0]->text());
        caption(w.cursorColorLabel[i], w.cursorColorLabel[0]->text());
        caption(w.gridColorLabel[i], w.gridColorLabel[0]->text());
        caption(w.sampleColorLabel[i], w.sampleColorLabel[0]->text());
        caption(w.refColorLabel[i], w.refColorLabel[0]->text());
    }
    caption(w.drawStyleFrame, t("drawStyle"));
    caption(w.pixels, t("pixels"));
    caption(w.lines, t("lines"));
    caption(w.channelOn[0], t("channelOn"));
    caption(w.scaleFrame[0], t("amplitudeScale"));
    caption(w.auto_[0], t("auto"));
    caption(w.manual[0], t("manual"));
    caption(w.normalize[0], t("normalize"));
    caption(w.main[0], t("main"));
    caption(w.frq[0], t("frq"));
    for (int i = 1; i < 4; ++i) {
        caption(w.channelOn[i], w.channelOn[0]->text());
        caption(w.scaleFrame[i], w.scaleFrame[0]->title());
        caption(w.auto_[i], w.auto_[0]->text());
        caption(w.manual[i], w.manual[0]->text());
        caption(w.normalize[i], w.normalize[0]->text());
        caption(w.main[i], w.main[0]->text());
        caption(w.frq[i], w.frq[0]->text());
    }
}

void setExtraGraphTexts()
{
    extraGraph& w = Form<extraGraph>::get();
    begin(QStringLiteral("extragraph"));
    caption(static_cast<QWidget*>(&w), t("title"));
    caption(w.sensFrame, t("sensor"));
    caption(w.ppvzxFrame, t("ppvzx"));
    caption(w.ok, t("ok"));
    caption(w.yUnitLabel, t("velocity"));
    w.yUnitLabel->setProperty("tag", t("velocityShort"));
    caption(w.xUnitLabel, t("frequency"));
    w.xUnitLabel->setProperty("tag", t("frequencyShort"));
    caption(w.nPeaksLabel, t("nPeaks"));
    w.nPeaks->setItemText(w.nPeaks->count() - 1, t("all"));
    caption(w.lstandard, t("standard"));
}

void setPreviewTexts()
{
    preview& w = Form<preview>::get();
    begin(QStringLiteral("preview"));
    // The dialog has no header, zoom or screen-update controls; those rows have nothing to caption.
    caption(static_cast<QWidget*>(&w), t("title"));
    caption(w.channel, t("channel"));
    caption(w.print, t("print"));
    caption(w.cancel, t("cancel"));
    caption(w.bold, t("bold"));
    caption(w.cursor, t("drawCursor"));
    caption(w.printzoom, t("printZoomed"));
    caption(w.fft_all, t("all"));
    caption(w.Command2, t("preview"));
}

void setPreviewFormTexts()
{
    preview_form& w = Form<preview_form>::get();
    begin(QStringLiteral("preview"));
    caption(static_cast<QWidget*>(&w), t("preview"));
    caption(w.print_butt, t("print"));
    caption(w.close_, t("close"));
}

void setToolboxTexts()
{
    toolbox& w = Form<toolbox>::get();
    begin(QStringLiteral("toolbox"));
    caption(static_cast<QWidget*>(&w), t("title"));
    caption(w.macroFrame, t("macro"));
    caption(w.new_, t("new"));
    caption(w.save, t("save"));
    caption(w.sourceFrame, t("sourceChannel"));
    caption(w.appliedOpFrame, t("appliedOperators"));
    caption(w.showButt, t("show"));
    caption(w.delete_, t("delete"));
    caption(w.opFrame, t("operators"));
    static const char* const opKeys[8] = {"integrate",  "diff",         "lowPass",   "hiPass",
                                          "comfortDin", "comfortScand", "resultant", "swedishStandard"};
    for (int i = 0; i < 8; ++i)
        caption(w.opButt[i], t(opKeys[i]));
    caption(w.interpolate, t("interpolate"));
    section(QStringLiteral("zeq"));
    caption(w.print, t("mPrint"));
}

void setFrqTexts()
{
    frqForm& w = Form<frqForm>::get();
    begin(QStringLiteral("frq"));
    caption(w.back, t("back"));
    caption(static_cast<QWidget*>(&w), t("title"));
    caption(w.boll, t("repaint"));
    for (QLabel* label : w.maxFrqL)
        caption(label, t("maxfrq"));
    caption(w.logx, t("log") + QStringLiteral(" x"));
    caption(w.logy, t("log") + QStringLiteral(" y"));
    section(QStringLiteral("zeq"));
    caption(w.print, t("mPrint"));
}

void setFrqPreTexts()
{
    frqPreForm& w = Form<frqPreForm>::get();
    begin(QStringLiteral("frqpre"));
    caption(w.back, t("back"));
    caption(w.next, t("next"));
    caption(static_cast<QWidget*>(&w), t("caption"));
    caption(w.weightFrame, t("weight"));
    caption(w.filterFrame, t("filter"));
    caption(w.weight[0], t("rect"));
    caption(w.weight[1], t("geo"));
    caption(w.weight[2], t("hanning"));
    caption(w.filter[0], t("fft"));
    caption(w.filter[1], t("psd"));
    caption(w.filter[2], t("esd"));
}

void setExtraInfoTexts()
{
    extrainfo& w = Form<extrainfo>::get();
    begin(QStringLiteral("extrainfo"));
    caption(static_cast<QWidget*>(&w), t("caption"));
    caption(w.companylabel, t("company"));
    caption(w.bilagaLabel, t("supplement"));
    caption(w.freeLabel, t("free"));
    caption(w.cancel, t("cancel"));
    caption(w.ok, t("ok"));
}

}  // namespace language_
