#pragma once
// The lines of one ini file with the index of its sections. The caller owns it and passes it to every
// clsIniFile operation. Arrays are 1-based: element 0 is unused, so Lines[LineCount] is the last line.
#include <QString>
#include <cstdint>
#include <vector>

struct IniFileData {
    QString FilePath;
    std::int32_t LineCount = 0;
    std::vector<QString> Lines{QString()};  // 1..LineCount, in file order
    std::int32_t SectionCount = 0;
    std::vector<QString> SectionNames{QString()};   // header line of each section, brackets included
    std::vector<std::int32_t> SectionStart{0};      // index in Lines of each header
    std::vector<std::int32_t> SectionLineCount{0};  // lines after the header that belong to the section
};
