#!/usr/bin/env bash
# Starts TellurixPC and TellurixEvent from $TELLURIX_BIN and waits for both to end.
set -uo pipefail
"$TELLURIX_BIN/TellurixPC" &
pc=$!
"$TELLURIX_BIN/TellurixEvent" &
ev=$!
wait $pc $ev
