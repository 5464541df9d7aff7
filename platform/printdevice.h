#pragma once
// The print device: one document, shown in a preview pane or sent to a printer (or a PDF file when the system
// has no printer). Lengths are twips (1/1440 inch), x to the right and y downwards from the page's top-left
// corner, whatever the printer's resolution.
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

class PrintDevice {
public:
    PrintDevice();  // the system's default printer
    ~PrintDevice();
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    // The printer by name; an empty name or one the system does not know prints to a PDF file.
    QString deviceName() const;
    void setDeviceName(const QString& name);
    // The second device text: the file a PDF printout goes to (empty for a printer).
    QString secondText() const;
    void setSecondText(const QString& text);

    // The printers the system offers, in its order.
    int deviceCount() const;
    QString deviceNameAt(int i) const;  // 0-based; empty outside the list

    int orientation() const;  // 0 portrait, 1 landscape
    void setOrientation(int value);

    int pageWidth() const;   // whole page, twips, following the orientation
    int pageHeight() const;
    int marginLeft() const;
    int marginRight() const;
    int marginTop() const;
    int marginBottom() const;
    int twipsPerPixelX() const;  // twips per device pixel
    int twipsPerPixelY() const;
    // Two small lengths the page layout is built from: the pen width of bold lines and a small gap.
    int penUnit() const;
    int gapUnit() const;

    bool preview() const { return preview_; }  // true: the next document goes to the pane, false: to the printer
    void setPreview(bool on) { preview_ = on; }
    int zoom() const { return zoom_; }          // per cent
    void setZoom(int percent) { zoom_ = percent; }

    QPrinter& printer() { return *printer_; }

    // Tests give a fixed list in place of the system's printers; nullptr restores the system's list.
    static void setPrinterListForTests(const QStringList* names);

private:
    std::unique_ptr<QPrinter> printer_;
    bool preview_ = true;
    int zoom_ = 100;
};
