#include "viewer/settings/withorwithoutanalysis.h"

#include "viewer/mainwindow/zeq.h"
#include "viewer/settings/about.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#ifndef TELLURIX_ANALYSIS_EDITION
#define TELLURIX_ANALYSIS_EDITION 1
#endif

namespace WithOrWithoutAnalysis {

namespace {
constexpr bool kBuiltWithAnalysis = TELLURIX_ANALYSIS_EDITION != 0;
bool& edition()
{
    static bool analysis = kBuiltWithAnalysis;
    return analysis;
}
}  // namespace

bool withAnalysis()
{
    return edition();
}

QString editionTitle()
{
    return withAnalysis() ? QStringLiteral("Tellurix Event Analysis") : QStringLiteral("Tellurix Event Presentation");
}

void applyEditionTitle()
{
    zeq& main = Form<zeq>::get();
    main.setWindowTitle(editionTitle());
    main.toolboxButton->setVisible(withAnalysis());
    main.frqButt->setVisible(withAnalysis());
    options& store = Form<options>::get();
    for (int i = 0; i < 4; ++i) {
        store.manualScaleFrq[i]->setVisible(withAnalysis());
        store.frq[i]->setVisible(withAnalysis());
    }
    Form<About>::get().lblAppTitle->setText(editionTitle());
}

void setEditionForTests(bool analysis)
{
    edition() = analysis;
}

void resetEditionForTests()
{
    edition() = kBuiltWithAnalysis;
}

}  // namespace WithOrWithoutAnalysis
