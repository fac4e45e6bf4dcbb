#!/usr/bin/env bash
# Installs the Debian packages of one set, when any is missing:
#   play  what building and playing the game need (./play.sh);
#   test  that, and what the tests and benchmarks need besides (./test.sh);
#   fuzz  what building and playing need, and clang with its libFuzzer and sanitizer runtimes (.ci/run).
set -euo pipefail

play=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-l10n-tools qt6-tools-dev libsdl2-dev libenet-dev
      libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libxcb-xkb-dev xkb-data
      fonts-liberation fonts-comic-neue fonts-dejavu-core)
test=(libbenchmark-dev desktop-file-utils appstream)
fuzz=(clang libclang-rt-14-dev)

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  fuzz) packages=("${play[@]}" "${fuzz[@]}") ;;
  *) echo "usage: $0 play|test|fuzz" >&2; exit 2 ;;
esac

# One question to dpkg for the whole set: with everything there, this is all a build waits for.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
              awk '$1 == "installed" { printf "%s ", $2 }') " || true
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
