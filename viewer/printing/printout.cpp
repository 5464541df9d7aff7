/*
 * Prints by driving the print-options dialog's own device: the stored choices and copied margins
 * go to the page renderer. The PDF route only redirects that device for the duration of the call,
 * then runs the same path.
 */
#include "viewer/printing/printout.h"

#include "viewer/printing/preview.h"
#include "viewer/printing/print_to_vs.h"
#include "viewer/settings/forms.h"

namespace printing {

void printCurrentChoices()
{
    preview& dialog = Form<preview>::get();
    // Must come before printChoices() is read below, so that the renderer gets the dialog's
    // current state.
    dialog.storeChoices();
    dialog.vp.setPreview(false);
    std::int32_t left = dialog.leftMargin;
    std::int32_t right = dialog.rightMargin;
    std::int32_t top = dialog.topMargin;
    std::int32_t bottom = dialog.bottomMargin;
    print_to_vs::printEvent(dialog.vp, printChoices(), dialog.vp, left, right, top, bottom);
}

void printToPdf(const QString& pdf)
{
    PrintDevice& vp = Form<preview>::get().vp;
    // The device goes back to its printer, or its file, however the printout ends.
    struct Restore {
        // Declared first because the members below are initialised from it, in declaration order.
        PrintDevice& vp;
        QString name = vp.deviceName();
        QString file = vp.secondText();
        bool preview = vp.preview();
        ~Restore()
        {
            vp.setDeviceName(name);
            vp.setSecondText(file);
            vp.setPreview(preview);
        }
    } restore{vp};
    vp.setDeviceName(QString());
    vp.setSecondText(pdf);
    printCurrentChoices();
}

}  // namespace printing
