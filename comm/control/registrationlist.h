#pragma once
// The instrument's registration list as the main window keeps it: one decoded entry per row of
// `inst_event_list`, element k belonging to row k - 1; element 0 is a blank placeholder. The transfer reads it.
#include "comm/transfer/transferhost.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the transfer reads of an entry (status: 0 event, 20 histogram, others are status entries), and the maxima.
struct RegistrationEntry : TransferRegistration {
    std::array<float, 4> maxima{};  // channel maxima in record order; 0 unless an event
};

extern std::vector<RegistrationEntry> RegistrationList;

namespace registration_list {

constexpr int RecordSize = 28;

// Back to the placeholder alone.
void reset();

// The 28-byte record (little-endian) as an entry; nullopt when it is not 28 bytes.
std::optional<RegistrationEntry> parseRecord(const QByteArray& record);

// The row text: the event number (after three blanks) or the status name padded to 9 characters, the date and
// time as "yyyy-mm-dd hh:mm:ss", and for an event the four maxima ("0.0") padded to 7, 8, 8 and 7 characters.
QString rowText(const RegistrationEntry& entry);
QString statusName(std::uint8_t status);  // "" for a code the program does not know

// Request payloads of command 1: the first block ("FFF04"), and later ones (start in hex, "0A", left-padded
// with "0" to five characters).
QByteArray firstRequest();
QByteArray nextRequest(std::int16_t start);

// The record count at the end of a reply payload, when the payload holds that many whole records;
// nullopt for a payload too short for its count or a count that is not two hex digits.
std::optional<int> recordCount(const QByteArray& payload);

}  // namespace registration_list
