#!/usr/bin/env bash
# Installs what is missing, makes a Release build and starts both programs, TellurixPC on the simulated
# instrument.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Only the two programs and the tools this script starts. The build's messages go to a log, shown when it fails;
# the terminal gets a line every few per cent, so that a first build of many minutes is seen to move.
build=build-release
log=$build/build.log
mkdir -p "$build"
: > "$log"

# Copies the build's output to the log, and its progress to the terminal: ninja starts each step's line with
# "[steps done/steps in all]". A line with none done yet is the build system checking itself; steps in all may
# shrink as ninja finds outputs unchanged, and grow only when a new build starts (after cmake ran again).
progress() {
  local line percent shown=-1 total=0
  while IFS= read -r line; do
    printf '%s\n' "$line" >&4
    if [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\] ]]; then
      if ((BASH_REMATCH[2] > total)); then
        shown=-1
      fi
      total=${BASH_REMATCH[2]}
      percent=$((100 * BASH_REMATCH[1] / total))
      if ((percent / 5 > shown)); then
        shown=$((percent / 5))
        printf 'run: building, %3d %% (%d of %d steps)\n' "$percent" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      fi
    fi
  done 4>> "$log"
}

echo "run: building TellurixPC and TellurixEvent (messages in $log)"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTELLURIX_TESTS=OFF -DTELLURIX_BENCH=OFF &&
       NINJA_STATUS='[%f/%t] ' cmake --build "$build" -j "$(nproc)" --target TellurixPC TellurixEvent tellurix-sim \
         tellurix-sample-event tellurix-associate; } 2>&1 | progress; then
  tail -n 40 "$log" >&2
  echo "run: the build failed; the whole log is $log" >&2
  exit 1
fi
echo "run: built"

# The programs keep their ini files in the program folder: run them from a writable copy of it.
export TELLURIX_BIN=$PWD/$build/bin
export TELLURIX_HOME=${TELLURIX_HOME:-$PWD/$build/home}
mkdir -p "$TELLURIX_HOME"
cp -r "$TELLURIX_BIN/language" "$TELLURIX_HOME/"
# The sample standards of the PPV/ZX diagram, so a first run shows limit lines; the user's own file is kept.
[ -f "$TELLURIX_HOME/PPVZX.ini" ] || cp "$TELLURIX_BIN/PPVZX.ini" "$TELLURIX_HOME/"
# The viewer opens a sample event: the simulator's signals saved by TellurixPC's event writer.
export TELLURIX_SAMPLE_EVENT=$TELLURIX_HOME/sample.tellurix
"$TELLURIX_BIN/tellurix-sample-event" "$TELLURIX_SAMPLE_EVENT" >/dev/null
# Saved event files open in the viewer, by a double click in TellurixPC's saved-file list or in a file manager.
"$TELLURIX_BIN/tellurix-associate" "$TELLURIX_BIN/TellurixEvent"

# A sample instrument database: the simulated instrument, serial number 1234, with its files in a folder of
# its own below the default data folder. An existing database is kept.
export TELLURIX_SIM_SERIAL=1234
if [ ! -f "$TELLURIX_HOME/Instruments.ini" ]; then
  mkdir -p "$HOME/ProjectData/$TELLURIX_SIM_SERIAL"
  printf '[%s]\r\nDatapath=%s/\r\nPosition=Simulated instrument\r\nLeafFolder=Yes\r\n' \
    "$TELLURIX_SIM_SERIAL" "$HOME/ProjectData/$TELLURIX_SIM_SERIAL" > "$TELLURIX_HOME/Instruments.ini"
fi

# TellurixPC starts with the instrument chosen when it last ended ("DBsettings", section [Settings] of its per-user
# settings). Its default names no instrument, so a first run starts with the simulated one chosen; a stored choice
# is kept. The file is where the program keeps it: TELLURIX_CONFIG_HOME, else XDG_CONFIG_HOME or ~/.config, then
# /Tellurix.
settings_folder=${TELLURIX_CONFIG_HOME:-${XDG_CONFIG_HOME:-$HOME/.config}/Tellurix}
settings=$settings_folder/TlxPC2.ini
if ! { [ -f "$settings" ] &&
       awk '{ sub(/\r$/, "") } /^\[/ { inSettings = ($0 == "[Settings]") }
            inSettings && /^[ \t]*DBsettings[ \t]*=/ { found = 1 } END { exit !found }' "$settings"; }; then
  mkdir -p "$settings_folder"
  [ -f "$settings" ] || : > "$settings"
  awk -v line="DBsettings=$TELLURIX_SIM_SERIAL" '
    { print }
    !done && /^\[Settings\]\r?$/ { print line; done = 1 }
    END { if (!done) { if (NR) print ""; print "[Settings]"; print line } }' "$settings" > "$settings.new"
  mv "$settings.new" "$settings"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec scripts/start-programs.sh
else
  echo "run: no display found, starting the programs under xvfb-run (nothing will be visible)"
  exec xvfb-run -a scripts/start-programs.sh
fi
