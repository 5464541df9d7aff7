#pragma once
// Payload pieces as the instrument writes them, built here independently of the program.
#include <QByteArray>
#include <cstdint>
#include <cstring>

// A single-precision value as eight upper-case hex digits, lowest byte first.
inline QByteArray floatHex(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray out;
    for (int j = 0; j < 4; ++j)
        out += QByteArray::number((bits >> (8 * j)) & 0xFF, 16).toUpper().rightJustified(2, '0');
    return out;
}
