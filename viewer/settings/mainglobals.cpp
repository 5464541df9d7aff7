/*
 * Defines the single mainGlobals object that the header declares extern.
 */
#include "viewer/settings/mainglobals.h"

MainWindowGlobals mainGlobals;
