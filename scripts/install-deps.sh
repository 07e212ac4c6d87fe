#!/usr/bin/env bash
# Installs the Debian packages Kelmo needs, only those that are missing.
# Uses sudo when not run as root.
#
#   bash scripts/install-deps.sh run       what building and running the viewer need
#   bash scripts/install-deps.sh package   that, and what building the Debian package needs
#   bash scripts/install-deps.sh test      all of it, and what the tests and checks need
#
# A new dependency goes into one of the lists below: run_packages when the
# program cannot be built or run without it, test_packages when only the
# test command or its checks use it.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libassimp-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  fonts-dejavu-core
)

package_packages=(dpkg-dev file)

test_packages=(
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  ghostscript librsvg2-bin poppler-utils ffmpeg
  xvfb xauth x11-utils imagemagick xdotool
  desktop-file-utils appstream lintian
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
