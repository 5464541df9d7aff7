#!/usr/bin/env bash
# Starts the simulated instrument, then TellurixPC and TellurixEvent from $TELLURIX_BIN (the viewer on
# $TELLURIX_SAMPLE_EVENT when set), and waits for both programs to end. TellurixPC's COM1 is the simulator's
# device: Connect finds the instrument there.
set -uo pipefail

sim_out=$(mktemp)
"$TELLURIX_BIN/tellurix-sim" --serial "${TELLURIX_SIM_SERIAL:-1234}" > "$sim_out" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do
  [ -s "$sim_out" ] && break
  sleep 0.1
done
device=$(head -n 1 "$sim_out")
if [ -z "$device" ]; then
  echo "start-programs: the instrument simulator did not start" >&2
else
  export TELLURIX_COM1=$device
  echo "start-programs: the simulated instrument is on COM1 ($device)"
fi

"$TELLURIX_BIN/TellurixPC" &
pc=$!
"$TELLURIX_BIN/TellurixEvent" ${TELLURIX_SAMPLE_EVENT:+"$TELLURIX_SAMPLE_EVENT"} &
ev=$!
wait $pc $ev
