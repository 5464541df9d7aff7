#include "viewer/analysis/frqform.h"

#include "platform/twips.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/mainglobals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

bool frqFormOpen = false;

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
int toPixels(double t)
{
    return int(std::nearbyint(t / twips::perPixel));
}
}  // namespace

frqForm::frqForm()
{
    setObjectName(QStringLiteral("frqForm"));
    auto* layout = new QVBoxLayout(this);
    panel = named(new QFrame(this), QStringLiteral("panel"));
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < 4; ++i) {
        maxFrqL[i] = named(new QLabel(QStringLiteral("max frq"), panel), QStringLiteral("maxFrqL(%1)").arg(i));
        maxFrq[i] = named(new QComboBox(panel), QStringLiteral("maxFrq(%1)").arg(i));
        maxFrq[i]->addItems({QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"),
                             QStringLiteral("20")});
        grid->addWidget(maxFrqL[i], i / 2 * 2, i % 2);
        grid->addWidget(maxFrq[i], i / 2 * 2 + 1, i % 2);
    }
    layout->addWidget(panel, 1);
    auto* row = new QHBoxLayout;
    selected = named(new QLabel(panel), QStringLiteral("selected"));
    logx = named(new QCheckBox(QStringLiteral("log x"), this), QStringLiteral("logx"));
    logy = named(new QCheckBox(QStringLiteral("log y"), this), QStringLiteral("logy"));
    back = named(new QPushButton(QStringLiteral("Back"), this), QStringLiteral("back"));
    boll = named(new QPushButton(QStringLiteral("Repaint"), this), QStringLiteral("boll"));
    print = named(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("print"));
    save = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("save"));
    for (QWidget* w : std::initializer_list<QWidget*>{selected, logx, logy, back, boll, print, save})
        row->addWidget(w);
    layout->addLayout(row);
    // The spectra themselves, their printout and the picture come with the spectrum computation.
    boll->setEnabled(false);
    print->setEnabled(false);
    save->setEnabled(false);
    connect(back, &QPushButton::clicked, this, &frqForm::back_Click);
}

void frqForm::Form_Load()
{
    for (QComboBox* box : maxFrq)
        box->setCurrentIndex(0);
    language_::setFrqTexts();
    setupFrqGraph();

    const FftSettings& fft = mainGlobals.fftSettings;
    mainGlobals.suspendResize = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    double left = fft.fftsizeLeft, top = fft.fftsizeTop, width = fft.fftsizeWidth, height = fft.fftsizeHeight;
    if (double(area.width()) * twips::perPixel < fft.fftsizeWidth) {
        width = double(area.width()) * twips::perPixel;
        left = 0;
    }
    if (double(area.height()) * twips::perPixel < fft.fftsizeHeight) {
        height = double(area.height()) * twips::perPixel;
        top = 0;
    }
    setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    setWindowState(fft.fftwinstate == 1   ? Qt::WindowMinimized
                   : fft.fftwinstate == 2 ? Qt::WindowMaximized
                                          : Qt::WindowNoState);
    mainGlobals.suspendResize = false;
    window_ = fft.fftwindow;
    spectrum = fft.fftspectra;
    frqFormOpen = true;
}

void frqForm::Form_Activate()
{
    window_ = mainGlobals.fftSettings.fftwindow;
    spectrum = mainGlobals.fftSettings.fftspectra;
    setupFrqGraph();
}

void frqForm::Form_Resize()
{
    if (mainGlobals.suspendResize)
        return;
    window_ = mainGlobals.fftSettings.fftwindow;
    spectrum = mainGlobals.fftSettings.fftspectra;
}

void frqForm::setupFrqGraph()
{
    const QString kind = spectrum == 0 ? QStringLiteral("FFT") : spectrum == 1 ? QStringLiteral("PSD") : QStringLiteral("ESD");
    const QString key = window_ == 0 ? QStringLiteral("rect") : window_ == 1 ? QStringLiteral("geo") : QStringLiteral("hanning");
    selected->setText(kind + QLatin1Char(' ') +
                      ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("frqpre"), key));
}

void frqForm::update_fft_init_data()
{
    FftSettings& fft = mainGlobals.fftSettings;
    const QRect g = isMinimized() ? normalGeometry() : geometry();
    fft.fftsizeLeft = g.x() * twips::perPixel;
    fft.fftsizeTop = g.y() * twips::perPixel;
    fft.fftsizeWidth = g.width() * twips::perPixel;
    fft.fftsizeHeight = g.height() * twips::perPixel;
    fft.fftwinstate = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    fft.fftwindow = std::uint8_t(window_);
    fft.fftspectra = std::uint8_t(spectrum);
}

void frqForm::Form_Unload()
{
    update_fft_init_data();
    frqFormOpen = false;
}

void frqForm::back_Click()
{
    Form<frqPreForm>::get().show();
    close();
}

bool frqForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frqForm::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
    Form<frqForm>::unloadLater();
}

void frqForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}
