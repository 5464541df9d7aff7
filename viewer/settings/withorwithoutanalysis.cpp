/*
 * Holds the edition as a flag that starts at the build's choice and can be switched while the
 * program runs.
 */
#include "viewer/settings/withorwithoutanalysis.h"

#ifndef TELLURIX_ANALYSIS_EDITION
// A build that defines nothing gets the analysis edition; defining 0 selects the presentation.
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

void setEditionForTests(bool analysis)
{
    edition() = analysis;
}

void resetEditionForTests()
{
    edition() = kBuiltWithAnalysis;
}

}  // namespace WithOrWithoutAnalysis
