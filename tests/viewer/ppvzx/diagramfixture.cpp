/*
 * Saves window pictures and printed pages into the screenshot folder for viewing, and does nothing
 * when no folder is set.
 */
#include "diagramfixture.h"

#include "../printing/printtools.h"

#include <QFile>
#include <QWidget>

namespace ppvzxtest {

void DiagramTest::keepWindow(QWidget& window, const QString& what)
{
    const QString folder = screenshotFolder();
    if (!folder.isEmpty())
        window.grab().save(folder + "/extraGraph-" + what + ".png");
}

void DiagramTest::keepPdf(const QString& pdf, const QString& what)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    // QFile::copy refuses to overwrite, so a PDF from an earlier run would otherwise stay.
    QFile::remove(folder + "/ppvzx-" + what + ".pdf");
    QFile::copy(pdf, folder + "/ppvzx-" + what + ".pdf");
    pdfPage(pdf, 100).save(folder + "/ppvzx-" + what + ".png");
}

}  // namespace ppvzxtest
