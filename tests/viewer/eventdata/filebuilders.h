#pragma once
// Builders of small input files from the documented layouts: the event file and both raw instrument kinds.
// Offsets here are 0-based.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace fixtures {

void putI16(QByteArray& b, int offset, std::int16_t v);
void putU16(QByteArray& b, int offset, std::uint16_t v);
void putI32(QByteArray& b, int offset, std::int32_t v);
void putF32(QByteArray& b, int offset, float v);
std::int16_t getI16(const QByteArray& b, int offset);

struct EventFileSpec {
    std::array<std::uint8_t, 2> format{1, 1};
    std::int16_t serial = 1234;
    std::int32_t eventId = 12345;
    std::int16_t year = 2009;
    std::array<std::uint8_t, 5> monthToSecond{4, 1, 8, 5, 9};
    std::int16_t frq = 2000, seconds = 1, pretrigSamples = 2;
    std::array<std::uint8_t, 4> kinds{1, 1, 1, 1};
    std::array<std::uint8_t, 4> units{2, 3, 2, 6};
    std::array<float, 4> channelSens{1, 1, 0.5f, 2};
    std::array<float, 4> sensorSens{1, 1, 1, 4};
    std::array<float, 4> threshold{0.5f, 0.5f, 0, 10};
    std::vector<std::array<std::int16_t, 4>> frames{
        {1000, 1000, 1000, 1000}, {-1000, -1000, -1000, -1000}, {0, 0, 0, 0}, {500, 500, 500, 500}};
    std::array<QByteArray, 8> info{};  // raw field bytes, k = 7 is the 200-byte free text
};
QByteArray eventFile(const EventFileSpec& s);

struct Kind5Channel {
    std::uint8_t kind, unit;
    std::uint16_t sensWord;
    std::int16_t threshold;
    std::uint8_t loHi;
};
struct Kind5Spec {
    int index = 0;
    std::uint16_t eventBcd = 0x1234, serialBcd = 0x0567;
    std::vector<std::array<std::int16_t, 4>> frames{{500, 500, 7, -250}, {-100, 1000, 0, 100}};
    std::array<Kind5Channel, 4> channels{
        {{1, 2, 0x2500, 100, 1}, {1, 2, 0x2500, 100, 0}, {0, 0, 0x2500, 0, 1}, {1, 6, 0x3010, 50, 1}}};
};
QByteArray kind5File(const Kind5Spec& s);

struct Kind6Spec {
    int index = 0;
    std::uint16_t eventBcd = 0x0042;
    std::array<std::uint8_t, 8> kinds{1, 1, 1, 1, 1, 1, 1, 1};
    std::uint16_t sens14 = 0x1200, sens58 = 0x2500;
    std::array<std::uint8_t, 8> loHi{0, 0, 0, 0, 1, 1, 1, 1};
    std::int16_t threshold = 100;
    std::array<std::int16_t, 16> zero = [] {
        std::array<std::int16_t, 16> z{};
        z.fill(1041);
        return z;
    }();
    // Channel j's codes start with first[j] + (j) ... the builder writes 1042 + 10 * j for every other sample.
    std::vector<std::int16_t> first{1142, 1042, 1038};
};
QByteArray kind6File(const Kind6Spec& s);

// Sample codes the kind-6 builder writes for channel j (0..7) at sample i.
std::int16_t kind6Code(const Kind6Spec& s, int j, int i);

}  // namespace fixtures
