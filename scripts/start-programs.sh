#!/usr/bin/env bash
# Starts TellurixPC and TellurixEvent from $TELLURIX_BIN (the viewer on $TELLURIX_SAMPLE_EVENT when set) and
# waits for both to end.
set -uo pipefail
"$TELLURIX_BIN/TellurixPC" &
pc=$!
"$TELLURIX_BIN/TellurixEvent" ${TELLURIX_SAMPLE_EVENT:+"$TELLURIX_SAMPLE_EVENT"} &
ev=$!
wait $pc $ev
