#!/usr/bin/env bash
# Installs whatever the build needs that this machine lacks (Debian 12 packages), with apt-get, as root or
# through sudo when that needs no password. Otherwise it prints the command to run and stops.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-serialport-dev libfftw3-dev
          libasound2-dev libgtest-dev libgmock-dev libbenchmark-dev fontconfig fonts-dejavu-core xvfb xauth
          poppler-utils clang libclang-rt-14-dev clang-format xdg-utils shared-mime-info libfile-mimeinfo-perl)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install="apt-get install -y --no-install-recommends ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: these Debian 12 packages are missing and this machine has no apt-get:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them (or your system's equivalents) by hand, then start this script again." >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo -n)
else
  echo "setup: these packages are missing and I cannot install them without a password:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: run this command (as root, or with sudo), then start this script again:" >&2
  echo "  sudo sh -c 'apt-get update && $install'" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq || ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "setup: apt-get could not install the packages (see its messages above). The command was:" >&2
  echo "  apt-get update && $install" >&2
  exit 1
fi
