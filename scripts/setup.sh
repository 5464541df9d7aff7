#!/usr/bin/env bash
# Installs whatever the build needs that this machine lacks (Debian 12 packages).
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-serialport-dev libfftw3-dev
          libasound2-dev libgtest-dev libgmock-dev libbenchmark-dev fontconfig fonts-dejavu-core xvfb xauth
          poppler-utils clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo -n)
else
  echo "setup: these packages are missing and I cannot install them without a password:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  echo "setup: run that command, then start this script again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
