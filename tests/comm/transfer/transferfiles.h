#pragma once
// The samples of transferred files, to compare with the instrument's memory.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <vector>

// The interleaved codes of an event file, from its data offset on.
inline std::vector<std::int16_t> fileCodes(const QByteArray& file)
{
    std::vector<std::int16_t> codes;
    if (file.size() < 170)
        return codes;
    const std::int32_t n =
        std::int32_t(quint8(file[166]) | quint8(file[167]) << 8 | quint8(file[168]) << 16 | quint8(file[169]) << 24);
    for (std::int64_t i = 0; i < 4 * std::int64_t(n) && 170 + 2 * i + 1 < file.size(); ++i)
        codes.push_back(std::int16_t(quint8(file[int(170 + 2 * i)]) | quint8(file[int(171 + 2 * i)]) << 8));
    return codes;
}

// The raw peak codes of a histogram file's peak table, four per interval.
inline std::vector<std::int16_t> histogramCodes(const QByteArray& file)
{
    std::vector<std::int16_t> codes;
    bool table = false;
    for (QByteArray line : file.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("Peak time")) {
            table = true;
            continue;
        }
        if (!table || line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        for (int c = 1; c <= 4 && c < fields.size(); ++c)
            codes.push_back(std::int16_t(fields[c].toInt()));
    }
    return codes;
}
