#pragma once
// Reads a ".histogram" file far enough to list it: path, event date and time, event number and serial
// number. It also walks the channel table and the peak table so that a file cut short is refused, without
// keeping them: no table is ever sized from a count found in the file.
#include <QString>
#include <array>
#include <cstdint>

class Histogram {
public:
    Histogram() = default;
    ~Histogram() { Free(); }
    Histogram(const Histogram&) = delete;
    Histogram& operator=(const Histogram&) = delete;

    void Free() {}

    QString FilePath() const { return filePath_; }
    void setFilePath(const QString& value) { filePath_ = value; }
    QString EventDate() const { return header_[eventDateLine]; }
    void setEventDate(const QString& value) { header_[eventDateLine] = value; }
    QString EventTime() const { return header_[eventTimeLine]; }
    void setEventTime(const QString& value) { header_[eventTimeLine] = value; }
    QString EventId() const { return header_[eventIdLine]; }
    void setEventId(const QString& value) { header_[eventIdLine] = value; }
    QString SerialNumber() const { return header_[serialNumberLine]; }
    void setSerialNumber(const QString& value) { header_[serialNumberLine] = value; }

    // True when the whole file was read. A failure shows "Error reading histogram file. " and its reason
    // (title "Tellurix PC Error") and returns false; the header values read so far stay.
    bool HistogramOpen(const QString& path);

private:
    // The part of a header line after its first ":", blanks trimmed, every TAB, CR and LF removed.
    static QString headerValue(const QString& line);
    static QString trimLineEnd(const QString& text);

    static constexpr int headerLines = 15;
    // Zero-based indexes of the header lines the list shows.
    static constexpr int serialNumberLine = 2;
    static constexpr int eventIdLine = 7;
    static constexpr int eventDateLine = 8;
    static constexpr int eventTimeLine = 9;
    static constexpr int statusLine = 13;
    static constexpr int samplesLine = 14;

    void readFile(const QString& path);

    QString filePath_;
    std::array<QString, headerLines> header_;
    std::int16_t status_ = 0;
    bool opened_ = false;
};
