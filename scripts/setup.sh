#!/usr/bin/env bash
# Installs whatever is needed and is not there yet. Everything comes from Debian packages; runs
# apt-get through sudo when not root.
#   scripts/setup.sh        the build, the tests, the benchmarks and the packaging checks
#   scripts/setup.sh play   only what building and playing the game needs
set -euo pipefail
profile="${1:-all}"

# Building and playing the game.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev
)
# The tests, the benchmarks, the sanitizer and fuzzing builds, and the packaging checks (the
# Debian packages' lintian run, the desktop entry's and the metainfo's validators, the system
# font the package links to, and `file`, which CPack's dependency scan uses).
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth hyperfine
  lintian desktop-file-utils appstream fonts-quicksand file python3
)

case "$profile" in
  play) packages=("${play_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "setup.sh: unknown profile '$profile' (play, or nothing for everything)" >&2; exit 2 ;;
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

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
