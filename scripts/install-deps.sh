#!/usr/bin/env bash
# Installs, with apt-get, exactly the Debian packages that are missing for building, testing and
# rendering. Safe to run any number of times: when everything is present it does nothing.
# With --hosts it also installs the hosts nobody here wrote that scripts/check-hosts.sh drives
# (Ardour 7 and the LV2 command-line tools); the build and the test suite do not need them.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache
  # JUCE and what its modules compile against
  juce-modules-source
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libfreetype-dev
  libpng-dev libjpeg-dev zlib1g-dev fontconfig-config fonts-dejavu-core
  # the artwork generator's type face
  fonts-roboto-unhinted
  # tests and benchmarks
  libgtest-dev libbenchmark-dev valgrind clang-format python3
  # the fuzzing build: clang with its sanitizer and libFuzzer runtimes
  clang libclang-rt-14-dev
  # headless editor checks (the host tool and xdotool drive the real window with X input) and audio
  # measurements
  xvfb xauth x11-apps imagemagick sox xdotool libxtst-dev
  # third-party VST2 plug-ins that prove the interface layer against code written elsewhere
  amsynth dpf-plugins-vst
  # the standalone application's audio and MIDI (ALSA, and JACK when a server runs)
  libasound2-dev libjack-jackd2-dev
  # the LV2 core bundle: without it LV2 hosts do not see the plug-in as an instrument
  lv2-dev
)
if [ "${1:-}" = "--hosts" ]; then
  packages+=(lilv-utils ardour)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# --no-install-recommends matters: JUCE's package recommends a third-party VST2 header package
# that this project must not use.
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
