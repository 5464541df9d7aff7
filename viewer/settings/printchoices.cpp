/*
 * Hands every caller the same PrintChoices, made at first use.
 */
#include "viewer/settings/printchoices.h"

PrintChoices& printChoices()
{
    static PrintChoices choices;
    return choices;
}
