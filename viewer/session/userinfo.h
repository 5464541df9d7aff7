#pragma once
// The user information of the event on show, as a value: the eight texts an event file's text block or a raw
// file's ".userinfo" file holds. The session keeps them as they stood after the last load, with the company,
// supplement and free text as the extra-info dialog last set them; the main window's five boxes are the live
// copies of the first five, and what is saved and printed is read from those boxes.
#include <QString>

#include "viewer/eventdata/readdatafile.h"

struct UserInfo {
    QString client, operation, location, operator_, notes;  // the main window's five boxes
    QString company, supplement, free;                      // free: line breaks as CR LF
    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// The texts of an event file's block, each a Windows-1252 byte string.
UserInfo userInfoFromEventFile(const graph::UserInfoTexts& block);
