/*
 * Lets the user pick a time window and a spectrum kind with two sets of radio buttons and passes
 * the choice to the spectrum window. Loading ticks the buttons from the values frqForm holds. Next
 * writes the ticked choice to frqForm and to the session's fftSettings before showing frqForm,
 * while Back only hides the page. A button's index is the stored code itself, so both arrays must
 * keep their order.
 */
#include "viewer/analysis/frqpreform.h"

#include "viewer/analysis/frqform.h"
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"
#include "viewer/session/viewersession.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

frqPreForm::frqPreForm()
{
    setObjectName(QStringLiteral("frqPreForm"));
    auto* layout = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    weightFrame = new QGroupBox(QStringLiteral("Window"), this);
    weightFrame->setObjectName(QStringLiteral("weightFrame"));
    filterFrame = new QGroupBox(QStringLiteral("Spectrum"), this);
    filterFrame->setObjectName(QStringLiteral("filterFrame"));
    auto* wl = new QVBoxLayout(weightFrame);
    auto* fl = new QVBoxLayout(filterFrame);
    const char* weights[3] = {"Rectangular", "GEO", "Hanning"};
    const char* filters[3] = {"FFT", "PSD", "ESD"};
    for (int i = 0; i < 3; ++i) {
        // Radio buttons exclude each other within one parent, so giving each set its own group box
        // allows one tick per set.
        weight[i] = new QRadioButton(QString::fromLatin1(weights[i]), weightFrame);
        weight[i]->setObjectName(QStringLiteral("weight(%1)").arg(i));
        wl->addWidget(weight[i]);
        filter[i] = new QRadioButton(QString::fromLatin1(filters[i]), filterFrame);
        filter[i]->setObjectName(QStringLiteral("filter(%1)").arg(i));
        fl->addWidget(filter[i]);
    }
    frames->addWidget(weightFrame);
    frames->addWidget(filterFrame);
    layout->addLayout(frames);
    auto* buttons = new QHBoxLayout;
    back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("back"));
    next = new QPushButton(QStringLiteral("Next"), this);
    next->setObjectName(QStringLiteral("next"));
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(next);
    layout->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, &frqPreForm::back_Click);
    connect(next, &QPushButton::clicked, this, &frqPreForm::next_Click);
}

void frqPreForm::Form_Load()
{
    language_::setFrqPreTexts();
    frqForm& spectra = Form<frqForm>::get();
    // The value indexes a three-button array, so it is forced into 0..2 first: a 7 becomes 2 and
    // ticks Hanning.
    spectra.window_ = std::clamp(spectra.window_, 0, 2);
    weight[std::size_t(spectra.window_)]->setChecked(true);
    spectra.spectrum = std::clamp(spectra.spectrum, 0, 2);
    filter[std::size_t(spectra.spectrum)]->setChecked(true);
}

void frqPreForm::next_Click()
{
    frqForm& spectra = Form<frqForm>::get();
    for (int i = 0; i < 3; ++i) {
        if (weight[i]->isChecked())
            spectra.window_ = i;
        if (filter[i]->isChecked())
            spectra.spectrum = i;
    }
    // Must come before show(): the show event runs frqForm's Form_Activate, which reloads window_
    // and spectrum from fftSettings and computes at once. With Hanning and PSD ticked, 2 and 1 are
    // stored here; stored later, the old settings would overwrite them.
    viewerSession().analysis().fftSettings.fftwindow = std::uint8_t(spectra.window_);
    viewerSession().analysis().fftSettings.fftspectra = std::uint8_t(spectra.spectrum);
    spectra.show();
    hide();
}

void frqPreForm::back_Click()
{
    // The ticks are not written anywhere, so fftSettings and frqForm keep their earlier choice.
    hide();
}

void frqPreForm::showEvent(QShowEvent* event)
{
    // The page keeps no place of its own: each time it opens, over the main window and whole on a screen, as a
    // dialog opens over its window (left to the window manager, it went to a corner, partly cut).
    if (!event->spontaneous())
        windowplace::moveOver(*this, windowplace::mainWindow());
    QWidget::showEvent(event);
}
