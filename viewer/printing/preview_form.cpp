#include "viewer/printing/preview_form.h"

#include "platform/twips.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

preview_form::preview_form()
{
    setObjectName(QStringLiteral("preview_form"));
    vp.setMargins(preview::pageMargin, preview::pageMargin, preview::pageMargin, preview::pageMargin);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    print_butt = new QPushButton(QStringLiteral("Print"), this);
    print_butt->setObjectName(QStringLiteral("print_butt"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    print_butt->setGeometry(150 / twips::perPixel, 300 / twips::perPixel, 1215 / twips::perPixel, 390 / twips::perPixel);
    close_->setGeometry(print_butt->geometry().right() + 1 + 135 / twips::perPixel, print_butt->y(), print_butt->width(),
                        print_butt->height());
    pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("vp"));
    pane->setFrameShape(QFrame::StyledPanel);
    print_butt->setEnabled(false);  // printing from the preview comes with the page renderer
    connect(close_, &QPushButton::clicked, this, &preview_form::close_Click);
}

void preview_form::Form_Load()
{
    setWindowState(Qt::WindowMaximized);
}

void preview_form::Form_Resize()
{
    // The pane keeps a 25-twip border and starts 25 twips below the buttons.
    const int b = print_butt->y() + print_butt->height();
    const int border = std::max(1, 25 / twips::perPixel);
    pane->setGeometry(border, b + border, std::max(0, width() - 2 * border), std::max(0, height() - (b + 2 * border)));
}

void preview_form::Form_Activate()
{
    language_::setPreviewFormTexts();
    preview& dialog = Form<preview>::get();
    vp.setDeviceName(dialog.vp.deviceName());
    vp.setPreview(true);
    const int orientation = dialog.fftPrint ? 1 : 0;
    vp.setOrientation(orientation);
    dialog.vp.setOrientation(orientation);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const double w = double(s.width()) * twips::perPixel;
    const double h = double(s.height()) * twips::perPixel;
    const double b = double(print_butt->y() + print_butt->height()) * twips::perPixel;
    const double zx = (w - 50) * 95 / dialog.vp.pageWidth();
    const double zy = (h - (b + 50)) * 95 / dialog.vp.pageHeight();
    vp.setZoom(int(std::min(zx, zy)));
    // The printout itself is rendered here once the page renderer exists.
}

void preview_form::close_Click()
{
    close();
    // The dialog under the window becomes active again, with what its activation does.
    if (preview* dialog = Form<preview>::ifLoaded())
        dialog->Form_Activate();
}

bool preview_form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void preview_form::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form<preview_form>::unloadLater();
}

void preview_form::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}
