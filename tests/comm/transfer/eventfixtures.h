/*
 * Builds a filled-in event header for a chosen sample count and lists everything in a folder, so
 * that transfer tests can compare headers field by field and see which files a transfer left
 * behind. Both helpers are inline, so several test sources can include them, and neither keeps any
 * state.
 */
#pragma once
// Small event headers and file helpers shared by the transfer tests.
#include "comm/transfer/eventformat/eventheader.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

// A consistent header of n samples per channel with a distinct value in every field.
inline EventHeader sampleHeader(std::int32_t n)
{
    EventHeader h;
    h.fileId = eventfile::fileIdText;
    h.fileFormat = {1, 1};
    h.instrumentSerialNo = 117;
    h.calibrationYear = 2008;
    h.calibrationMonth = 11;
    h.calibrationDay = 3;
    // The last character lies above 0x7F and is negative where char is signed, so a sign or text
    // conversion slip shows up.
    h.calibrationSignature = {'A', 'B', 'c', '\xE9'};
    h.batteryVoltage = 12400;
    h.temperature = 2150;
    // Four different bytes, so a swapped byte order cannot go unnoticed.
    h.eventId = 0x01020304;
    h.eventYear = 2009;
    h.eventMonth = 4;
    h.eventDay = 1;
    h.eventHour = 7;
    h.eventMinute = 5;
    h.eventSecond = 9;
    h.sampleFrequency = 1024;
    h.sampleDuration = 60;
    h.pretrigSamples = -2;
    h.instrumentStatus = 0x1234;
    h.channelSetup = {1, 2, 3, 4};
    h.channelStd = {5, 6, 7, 8};
    h.dataUnit = {2, 2, 2, 6};
    h.presentationUnit = {2, 3, 2, 6};
    h.channelSensitivity = {0.5f, 0.25f, 2.0f, 1.5f};
    h.sensorSensitivity = {20.0f, 10.0f, 8.0f, 50.0f};
    h.frequencyRange = {250, 315, 400, -1};
    h.peakCodes = {1000, -2000, 3000, 32767};
    h.threshold = {0.5f, 1.25f, -3.0f, 100.0f};
    for (std::size_t i = 0; i < h.instrumentBlock.size(); ++i)
        h.instrumentBlock[i] = std::uint8_t(0xC0 + i);
    h.dataOffset = 170;
    // Each sample step takes 8 bytes over the four channels: n = 100 gives 170 + 800 = 970. The
    // sum is 32-bit, so n must stay below about 268 million.
    h.userInfoOffset = 170 + 8 * n;
    h.samplesPerChannel = n;
    return h;
}

inline QStringList entries(const QString& folder)
{
    // Hidden and system entries are included so that leftover temporary files and broken links are
    // seen too. A missing folder gives an empty list, just like an empty one.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace fixtures
