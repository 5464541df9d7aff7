/*
 * Holds the single definition behind lcInstruments; a second would break linking.
 */
#include "comm/instruments/logging.h"

Q_LOGGING_CATEGORY(lcInstruments, "tellurix.comm.instruments")
