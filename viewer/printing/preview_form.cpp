#include "viewer/printing/preview_form.h"

#include "platform/printerdialog.h"
#include "platform/printpreviewpane.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/printing/preview.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

PreviewZoom previewZoom(double screenWidth, double screenHeight, double buttonsBottom, int pageWidth, int pageHeight)
{
    PreviewZoom zoom;
    zoom.zx = (screenWidth - 50) * 95 / pageWidth;
    zoom.zy = (screenHeight - (buttonsBottom + 50)) * 95 / pageHeight;
    zoom.percent = int(std::nearbyint(std::min(zoom.zx, zoom.zy)));
    return zoom;
}

namespace {

// The dialog's choices onto the window's device, with the device's margins read afresh for each call: the
// renderer writes back where the body began, and nothing carries from one rendering to the next.
void renderChoices(PrintDevice& vp)
{
    preview& dialog = Form<preview>::get();
    dialog.storeChoices();
    std::int32_t left = vp.marginLeft();
    std::int32_t right = vp.marginRight();
    std::int32_t top = vp.marginTop() + 1540;
    std::int32_t bottom = vp.marginBottom();
    print_to_vs::printEvent(vp, printChoices(), dialog.vp, left, right, top, bottom);
}

// The failure's text ("preview" section of the language file, key), a line break, the reason.
void reportFailure(const char* key, const vb::Error& e)
{
    ui::message(
        ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("preview"), QString::fromLatin1(key)) +
            QStringLiteral("\r\n") + e.description(),
        {}, ui::Icon::Exclamation);
}

}  // namespace

preview_form::preview_form()
{
    setObjectName(QStringLiteral("preview_form"));
    vp.setMargins(preview::pageMargin, preview::pageMargin, preview::pageMargin, preview::pageMargin);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    print_butt = new QPushButton(QStringLiteral("Print"), this);
    print_butt->setObjectName(QStringLiteral("print_butt"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    using twips::toPixels;
    print_butt->setGeometry(toPixels(buttonLeft), toPixels(buttonTop), toPixels(buttonWidth), toPixels(buttonHeight));
    close_->setGeometry(toPixels(buttonLeft + buttonWidth + buttonGap), toPixels(buttonTop), toPixels(buttonWidth),
                        toPixels(buttonHeight));
    pane = &vp.pane();
    pane->setParent(this);
    pane->setObjectName(QStringLiteral("vp"));
    connect(print_butt, &QPushButton::clicked, this, &preview_form::print_butt_Click);
    connect(close_, &QPushButton::clicked, this, &preview_form::close_Click);
}

void preview_form::Form_Load()
{
    setWindowState(Qt::WindowMaximized);
}

int preview_form::buttonsBottom() const
{
    return twips::fromPixels(print_butt->y() + print_butt->height());
}

void preview_form::Form_Resize()
{
    // A border of 25 twips round the pane, which starts 25 twips below the buttons.
    using twips::fromPixels;
    using twips::toPixels;
    const int b = buttonsBottom();
    pane->setGeometry(toPixels(paneBorder), toPixels(b + paneBorder),
                      std::max(0, toPixels(fromPixels(width()) - 2 * paneBorder)),
                      std::max(0, toPixels(fromPixels(height()) - (b + 2 * paneBorder))));
}

void preview_form::Form_Activate()
{
    try {
        const ui::BusyPointer busy;
        language_::setPreviewFormTexts();
        preview& dialog = Form<preview>::get();
        // The same printer as the dialog's, so the preview lays out for the paper Print prints on; where the
        // dialog prints to a file, that file.
        vp.setDeviceName(dialog.vp.deviceName());
        if (vp.deviceName().isEmpty())
            vp.setSecondText(dialog.vp.secondText());
        vp.printer().setPageSize(dialog.vp.printer().pageLayout().pageSize());
        vp.setPreview(true);
        vp.setPaneSwitches(true, true);
        // The dialog's choices as they stand, so the orientation is that of the printout they ask for.
        dialog.storeChoices();
        const int orientation = printChoices().fftPrint ? 1 : 0;
        vp.setOrientation(orientation);
        dialog.vp.setOrientation(orientation);
        const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize screenSize = shownOn ? shownOn->geometry().size() : QSize(800, 600);
        vp.setZoom(previewZoom(twips::fromPixels(screenSize.width()), twips::fromPixels(screenSize.height()),
                               buttonsBottom(), dialog.vp.pageWidth(), dialog.vp.pageHeight())
                       .percent);
        renderChoices(vp);
    } catch (const vb::Error& e) {
        // The window stays, with what the pane showed before.
        reportFailure("ePreviewNotMade", e);
    }
}

void preview_form::print_butt_Click()
{
    try {
        const ui::BusyPointer busy;
        vp.setPreview(false);
        ui::useHeadlessPrintFile(vp);
        renderChoices(vp);
    } catch (const vb::Error& e) {
        reportFailure("ePrintoutNotMade", e);
    }
}

void preview_form::close_Click()
{
    close();
}

void preview_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing by the program activates the window; the window system's own showings (a restore from the
    // task bar) do not.
    if (!e->spontaneous())
        Form_Activate();
}

void preview_form::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form<preview_form>::unloadLater();
    // The dialog under the window becomes active again, with what its activation does.
    if (preview* dialog = Form<preview>::ifLoaded())
        dialog->Form_Activate();
}

void preview_form::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void preview_form::reject()
{
    // Escape closes the window as Close does.
    close();
}
