// A window's image on the default printer, as the windows' dump items print it: with nobody at the screen
// (TELLURIX_PRINT_PDF) it goes to that PDF file like every other print; without a printer, or when the page
// cannot be made, the caller's message says so.
#include "testhome.h"
#include "platform/printdevice.h"
#include "platform/printwindowimage.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class WindowDump : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        PrintDevice::setPrinterListForTests(&noPrinters_);
        window_.setStyleSheet("background: black");
        window_.setAutoFillBackground(true);
        window_.resize(400, 200);
    }
    void TearDown() override
    {
        qunsetenv("TELLURIX_PRINT_PDF");
        PrintDevice::setPrinterListForTests(nullptr);
        TestHome::TearDown();
    }
    static void printHeadlessTo(const QString& pdf) { qputenv("TELLURIX_PRINT_PDF", pdf.toLocal8Bit()); }

    // The PDF's first page as pdftoppm draws it, at 72 dots an inch: one dot a point.
    static QImage pageOf(const QString& pdf)
    {
        QTemporaryDir dir;
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm", {"-png", "-r", "72", "-singlefile", pdf, dir.filePath("page")});
        if (!pdftoppm.waitForFinished(-1) || pdftoppm.exitCode() != 0)
            return {};
        return QImage(dir.filePath("page.png"));
    }
    static bool isInk(QRgb c) { return qGray(c) < 128; }

    const QStringList noPrinters_;
    QWidget window_;
};

TEST_F(WindowDump, WithNobodyAtTheScreenTheWindowGoesToTheHeadlessFile)
{
    printHeadlessTo(path("dump.pdf"));
    EXPECT_TRUE(printWindowOnDefaultPrinter(window_));
    EXPECT_TRUE(script->messages.isEmpty());
    const QImage page = pageOf(path("dump.pdf"));
    ASSERT_FALSE(page.isNull());
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        page.save(folder + "/window-dump.png");
    // The window's black at the top-left margin corner, 3/4 point a pixel; white beyond its right edge.
    PrintDevice device;
    const QPoint corner(device.marginLeft() / 20, device.marginTop() / 20);
    EXPECT_TRUE(isInk(page.pixel(corner + QPoint(3, 3))));
    EXPECT_TRUE(isInk(page.pixel(corner + QPoint(400 * 3 / 4 - 3, 200 * 3 / 4 - 3))));
    EXPECT_FALSE(isInk(page.pixel(corner + QPoint(400 * 3 / 4 + 3, 20))));
}

TEST_F(WindowDump, NoPrinterOrNoPageSaysSoInTheCallersWords)
{
    const WindowPrintTexts texts{"no printer here", "not printed on"};
    EXPECT_FALSE(printWindowOnDefaultPrinter(window_, texts));
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "no printer here");

    // A headless file that cannot be written: the file named, then the reason.
    script->messages.clear();
    const QString pdf = path("missing/dump.pdf");
    printHeadlessTo(pdf);
    EXPECT_FALSE(printWindowOnDefaultPrinter(window_, texts));
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith("not printed on \"" + pdf + "\":\r\n"))
        << script->messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
