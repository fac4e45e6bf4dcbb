#!/usr/bin/env bash
# Installs the Debian packages of one set, when any is missing:
#   play     what building and playing the game need (./play.sh);
#   package  that, and what making the Debian package and checking it need (packaging/check_package.sh);
#   test     all of that, and what the tests and benchmarks need besides (./test.sh), so that a machine
#            set up for the tests also makes the package;
#   fuzz     what building and playing need, and clang with its libFuzzer and sanitizer runtimes (.ci/run);
#   netplay  what two real games on one X server need to play each other (tests/netplay_processes.sh).
set -euo pipefail

play=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-l10n-tools qt6-tools-dev libsdl2-dev libenet-dev
      libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libxcb-xkb-dev xkb-data
      fonts-liberation fonts-comic-neue fonts-dejavu-core)
# cpack's DEB generator reads the file types with file and the libraries' packages with dpkg-shlibdeps.
package=(file dpkg-dev lintian man-db)
test=(libbenchmark-dev desktop-file-utils appstream)
fuzz=(clang libclang-rt-14-dev)
netplay=(xvfb xdotool)

# The host asks its router to forward the game's port (UPnP IGD and NAT-PMP); the tests put a real router
# daemon with its NAT in network namespaces.
play+=(libminiupnpc-dev libnatpmp-dev)
test+=(miniupnpd-nftables nftables)

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
  fuzz) packages=("${play[@]}" "${fuzz[@]}") ;;
  netplay) packages=("${play[@]}" "${netplay[@]}") ;;
  *) echo "usage: $0 play|package|test|fuzz|netplay" >&2; exit 2 ;;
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
