// Opening an event: File > Open, the loader, and the user information that comes with each event.
#include "viewer/mainwindow/mainwindowhooks.h"
#include "viewer/mainwindow/zeq.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/mainwindow/extrainfo.h"
#include "viewer/mainwindow/select_channels.h"
#include "viewer/mainwindow/userinfo.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

constexpr std::int32_t largeDataSet = 150000;  // samples per channel above which the user is warned

QString zeqText(const char* key)
{
    return ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("zeq"), QString::fromLatin1(key));
}

void showClientTexts(zeq& w, const UserInfo& info)
{
    w.client->setText(info.client);
    w.operation->setText(info.operation);
    w.location->setText(info.location);
    w.operator_->setText(info.operator_);
    w.notes->setText(info.notes);
}

// The boxes' texts as they stand now become the session's client texts.
void keepClientTexts(const zeq& w)
{
    UserInfo& info = viewerSession().userInfo();
    info.client = w.client->text();
    info.operation = w.operation->text();
    info.location = w.location->text();
    info.operator_ = w.operator_->text();
    info.notes = w.notes->text();
}

// The user information a file brings: the client texts into the boxes, the extra texts into the session.
void takeUserInfo(zeq& w, const UserInfo& loaded)
{
    showClientTexts(w, loaded);
    UserInfo& info = viewerSession().userInfo();
    info.company = loaded.company;
    info.supplement = loaded.supplement;
    info.free = loaded.free;
}

}  // namespace

void zeq::mOpen_Click()
{
    const QString folder = ini::iniReadFrom(mainGlobals.mainIniPath, QStringLiteral("general"),
                                            QStringLiteral("workDir"), paths::programFolder() + QLatin1Char('/'));
    const QString file = ui::getOpenFileName(QStringLiteral("Open Tellurix File"), folder,
                                             QStringLiteral("Tellurix Files (*.tellurix);;All Files (*)"));
    if (file.isEmpty()) {
        ui::setBusy(false);
        return;
    }
    ui::doEvents();
    loadEventFile(file);
}

void zeq::loadEventFile(const QString& path)
{
    zeq_::saveExtraInfo();
    hideReference();

    // The folder is kept before the file is read, so a file that then fails still sets it. The settings file
    // is rewritten (and synced to disk) only when the folder is a new one.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut < 0 ? QString() : path.left(cut + 1);
    const QString general = QStringLiteral("general"), workDir = QStringLiteral("workDir");
    if (!profile::hasKey(mainGlobals.mainIniPath, general, workDir) ||
        profile::readString(mainGlobals.mainIniPath, general, workDir, QString()) != folder)
        ini::iniWriteTo(mainGlobals.mainIniPath, general, workDir, folder);

    ui::setBusy(true);
    updateCursorLabels(false);
    zeq_::showLoadingScreen();

    // An eight-channel raw file asks the user for the group of four to load before it is read.
    const graph::ReadResult result = graph::readDatafile(path, select_channels::chooseGroup);
    if (!result.loaded()) {
        // Nothing of the file was taken: the window goes on showing the last event that loaded, and no user
        // information is ever written into a file that did not load.
        ui::setBusy(false);
        // A file that could not be opened is named with the system's reason; another failure the reader did
        // not report is "file corrupt". A refused file is the reader's to tell: a file of no known kind was, a
        // kind it recognises but does not load is refused without a word.
        if (result.outcome == graph::ReadOutcome::failed && !result.reported) {
            if (!result.openError.isEmpty())
                ui::message(zeqText("eCannotOpen") + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                            result.openError);
            else
                ui::message(QStringLiteral("file corrupt"));
        }
        afterFailedLoad();
        return;
    }
    mainGlobals.eventFilePath = path;
    drawingFailureShown = false;
    // The channels switched on are the new event's before anything is worked out from them: the panels' texts
    // and measures (the vector sum needs channels 1 to 3 on) belong to the event now open, whatever was before.
    OptionSettings& store = options_::settings();
    std::array<int, 4> on{};
    for (int i = 0; i < 4; ++i) {
        store.setScaleMode(i, graph::ScaleMode::normalize);
        on[std::size_t(i)] = eventData.channelOff[std::size_t(i)] ? 0 : 1;
    }
    store.setChannelStates(on);

    if (eventData.nSamplesPerChannel > largeDataSet)
        ui::message(
            QStringLiteral("This file contains a lot of data. \r\nOperations performed on this data may be slow"),
            QStringLiteral("Large data set"), ui::Icon::Exclamation);
    setMainWindowTexts(false);
    applyLoadedUserInfo(result);
    askToCopyPreviousInfo();

    enableAfterLoad();
    eventData.previousNPoints = 0;
    // A new record is shown from its start, also while zoomed: the old position could show an empty stretch
    // with the trigger out of sight. The zoom stays.
    VScroll1->setValue(0);
    Form_Resize();
    zeq_::hideStartPicture();

    toolbox& t = Form<toolbox>::get();
    t.newEventLoaded = true;
    t.init();
    ui::setBusy(false);
    // The other views (an open spectrum window) follow the new samples; this window has drawn them already.
    const mainWindowHooks::SamplesShownAlready drawn;
    viewerSession().samplesHaveChanged();
}

void zeq::afterFailedLoad()
{
    if (!mainGlobals.eventFilePath.isEmpty()) {
        zeq_::hideStartPicture();
        return;
    }
    // Nothing was ever shown: back to the welcome screen rather than a loading text that never ends.
    loadingLabel->hide();
    welcomeLabel->show();
    zeq_::layoutStartScreen();
}

void zeq::applyLoadedUserInfo(const graph::ReadResult& result)
{
    if (eventData.fileType == fileRaw5 || eventData.fileType == fileRaw6) {
        const QString sidecar = userinfo::sidecarPath(mainGlobals.eventFilePath);
        if (!QFileInfo(sidecar).isFile())
            showClientTexts(*this, UserInfo{});  // the extra texts stay as they were
        else
            takeUserInfo(*this, userinfo::readSidecar(sidecar));
    } else if (result.userInfo) {
        takeUserInfo(*this, userInfoFromEventFile(*result.userInfo));
    }
    keepClientTexts(*this);
}

void zeq::askToCopyPreviousInfo()
{
    UserInfo& info = viewerSession().userInfo();
    // The operator takes no part in the test, but is copied with the others.
    const bool clientEmpty =
        info.client.isEmpty() && info.operation.isEmpty() && info.location.isEmpty() && info.notes.isEmpty();
    const bool oldClientSet =
        !oldClient.isEmpty() || !oldOperation.isEmpty() || !oldLocation.isEmpty() || !oldNotes.isEmpty();
    if (clientEmpty && oldClientSet && ui::ask(zeqText("copyOldClientInfo")) == ui::Answer::Yes) {
        client->setText(oldClient);
        operation->setText(oldOperation);
        location->setText(oldLocation);
        operator_->setText(oldOperator);
        notes->setText(oldNotes);
        keepClientTexts(*this);
    }
    const bool extraEmpty = info.company.isEmpty() && info.supplement.isEmpty() && info.free.isEmpty();
    const bool oldExtraSet = !oldCompany.isEmpty() || !oldSupplement.isEmpty() || !oldFree.isEmpty();
    if (extraEmpty && oldExtraSet && ui::ask(zeqText("copyOldExtraData")) == ui::Answer::Yes) {
        info.company = oldCompany;
        info.supplement = oldSupplement;
        info.free = oldFree;
    }
}

void zeq::more_client_info_button_Click()
{
    extrainfo& dialog = Form<extrainfo>::get();
    const UserInfo& info = viewerSession().userInfo();
    dialog.company->setText(info.company);
    dialog.supplement->setText(info.supplement);
    dialog.setFreeText(info.free);
    dialog.exec();
}
