#pragma once
// Loading a recording: graph::readDatafile tells the kind of file from its first eight bytes and reads it
// into eventData. The reader reads into a record of its own and hands it over only when the whole file was
// read; a refused or failed file leaves the previous event whole.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace graph {

enum class ReadOutcome {
    loaded,   // the new event is in eventData
    refused,  // not a file this program loads ("bad filetype: ", or an "fLaC" file); nothing changed
    failed,   // a readable kind, but the file is broken or unreadable; nothing changed
};

// The user-information texts of an event file, as bytes (Windows-1252), each cut at its first NUL; the
// free text has its "~" line marks expanded to CR LF.
enum UserInfoField {
    infoClient,
    infoOperation,
    infoLocation,
    infoOperator,
    infoNotes,
    infoCompany,
    infoSupplement,
    infoFree,
    userInfoFieldCount
};
using UserInfoTexts = std::array<QByteArray, userInfoFieldCount>;

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::refused;
    // True when the reader has already shown its message; the loader then shows nothing more. A failed raw
    // file comes back unreported: the loader shows its "file corrupt". A refused "fLaC" file is unreported
    // too, and stays unreported: nothing is said about it.
    bool reported = false;
    int errorNumber = 0;  // the runtime error behind a failure (4711 = "file corrupt")
    QString errorText;
    // The system's reason when the file could not be opened at all (the loader names the file with it); empty
    // for a file that opened.
    QString openError;
    // Event files only: the texts of the user-information block, for the main window's boxes and globals.
    std::optional<UserInfoTexts> userInfo;

    bool loaded() const { return outcome == ReadOutcome::loaded; }
};

// The channel group of an eight-channel raw file: called with the current group (1 = channels 1-4,
// 2 = channels 5-8), returns the group to load. The main window supplies one that shows select_channels;
// a dialog closed without a choice returns the current group.
using ChannelGroupChooser = std::function<int(int currentGroup)>;
// Keeps the current group; used when no chooser was given.
int keepChannelGroup(int currentGroup);

// A file's first eight bytes as the message "bad filetype: " shows them: Windows-1252, NULs dropped.
QString fileTypeText(const QByteArray& header);

// Reads fileName into eventData. Messages go through ui::message: "bad filetype: " + the 8 header bytes,
// "readdatafile " + error number + CR LF + its text for a broken event file, "readDatafile: no such
// nSecPerChannelIndex" for a raw file's bad registration length. Sets the busy pointer after the group choice.
ReadResult readDatafile(const QString& fileName, const ChannelGroupChooser& chooseGroup = keepChannelGroup);

}  // namespace graph
