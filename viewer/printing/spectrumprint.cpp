// The spectrum window's print button: it lies below this library, so it reaches the print-options dialog through
// the viewer's hooks, which the main window answers with this.
#include "viewer/printing/preview.h"
#include "viewer/printing/printingwindows.h"
#include "viewer/settings/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace printingWindows {

void showSpectrumPrint()
{
    preview& p = Form<preview>::get();
    p.Frame1->hide();
    p.Frame2->show();
    p.fftPrint = true;
    p.fft_all->setEnabled(true);
    p.fft_all->setChecked(false);
    p.fft_sel->setEnabled(true);
    // Nothing chosen yet: the activation on showing selects the first channel listed, whatever an earlier use of
    // the dialog left selected.
    p.fft_sel->setCurrentIndex(-1);
    // Selecting the option runs its click handling, as it does for a waveform print.
    p.samplesOnly->setChecked(true);
    p.samplesOnly_Click();
    p.exec();
}

}  // namespace printingWindows
