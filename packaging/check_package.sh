#!/usr/bin/env bash
# Builds the Debian package as the README says and checks it as a user's system would take it: its version,
# that its Depends name the package of every library its programs link, that it is hardened and stripped as
# Debian's tools leave a package, that lintian has nothing to say, and that it installs, runs and purges.
#
# It is installed with dpkg into an empty root of its own, its dependencies not installed there
# (--force-depends), rather than with apt into this machine: the machine is a developer's, whose own
# installation of zintra and whose dpkg database the check leaves alone. What a root of its own cannot show,
# that apt finds every dependency, apt answers without installing anything (--simulate).
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
cmake/install_deps.sh package

failures=0
# grep that reads to the end, so that no writer before it in a pipe dies of a closed pipe.
has() { grep -E "$1" >/dev/null; }
fail() {
  echo "check_package: $*" >&2
  failures=$((failures + 1))
}

rm -f build-package/zintra_*.deb
cmake --workflow --preset package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
deb=build-package/zintra_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "check_package: cpack made no $deb" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# What cpack refuses: a package without dpkg-shlibdeps, where the machine lets this check hide it.
if unshare -m true 2>/dev/null; then
  : >"$work/absent"
  if unshare -m sh -c "mount --bind '$work/absent' \"\$(command -v dpkg-shlibdeps)\" &&
                       cd build-package && cpack -G DEB -B '$work/without'" >"$work/without.log" 2>&1; then
    fail "cpack made a package without dpkg-shlibdeps"
  elif ! grep -q 'dpkg-shlibdeps .* is missing' "$work/without.log"; then
    fail "cpack failed without dpkg-shlibdeps, but not for it:"; cat "$work/without.log" >&2
  fi
else
  echo "check_package: no mount namespace here, so cpack is not tried without dpkg-shlibdeps"
fi

# The version, in the control file and the changelog the package holds.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
head=$(gzip -dc "$tree/usr/share/doc/zintra/changelog.gz" | head -n 1)
[[ $head == "zintra ($version) "* ]] || fail "the package's changelog begins with: $head"

# Every library a program of the package links belongs to a package its Depends name.
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/ *([^)]*)//g; s/ *| */ /g; s/, */ /g') "
owner() {
  local path=$1 real
  real=$(readlink -f "$1")
  for candidate in "$path" "${path#/usr}" "/usr$path" "$real" "${real#/usr}" "/usr$real"; do
    dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
  done
  return 1
}
programs=()
while IFS= read -r -d '' f; do
  [[ $(file -b "$f") == ELF* ]] && programs+=("$f")
done < <(find "$tree" -type f -print0)
[ ${#programs[@]} -eq 2 ] || fail "the package holds ${#programs[@]} programs, not the launcher and the game"
for program in "${programs[@]}"; do
  name=${program#"$tree"}
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # The dynamic loader, which a program may name among its libraries, ldd gives by its path alone.
    path=$(ldd "$program" | awk -v so="$soname" '!found && $1 == so && $2 == "=>" { print $3; found = 1 }
                                                 !found && $1 ~ ("/" so "$") { print $1; found = 1 }')
    if [ -z "$path" ] || [ "$path" = "not" ]; then
      fail "$name links $soname, which this machine does not have"
      continue
    fi
    if ! pkg=$(owner "$path"); then
      fail "$name links $path, which no package holds"
    elif [[ $depends != *" $pkg "* ]]; then
      fail "$name links $soname from $pkg, which the package does not depend on"
    fi
  done

  # Hardened and stripped as dpkg-buildflags and dh_strip leave a Debian package's programs.
  readelf -d "$program" | has 'FLAGS.*BIND_NOW' || fail "$name is not linked with -z now"
  readelf -lW "$program" | has GNU_RELRO || fail "$name is not linked with -z relro"
  readelf -hW "$program" | has 'DYN \(Position-Independent' || fail "$name is not position-independent"
  nm -D "$program" | has ' __stack_chk_fail' || fail "$name has no stack protector"
  if readelf -SW "$program" | has '\] \.(comment|symtab|debug_)'; then
    fail "$name keeps .comment, symbols or debug information"
  fi
done
# Fortification leaves no mark on a program whose every call is checked at compile time, so the compiles say.
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
  if grep '"command"' build-package/compile_commands.json | grep -v -e "$flag" >/dev/null; then
    fail "not every compile has $flag"
  fi
done

# The manual pages, as installed, read in the POSIX locale as in UTF-8.
tests/manpages.sh "$tree/usr/share/man/man6/zintra.6.gz" "$tree/usr/share/man/ru/man6/zintra.6.gz" ||
  fail "the installed manual pages do not read in every locale"

# Lintian, pedantic and with its informational tags, has nothing to say; as a user, since it asks not to be
# run as root.
lint=(lintian --pedantic -I "$deb")
if [ "$(id -u)" -eq 0 ]; then
  cp "$deb" "$work/" && chmod 644 "$work/${deb##*/}"
  lint=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work" lintian --pedantic -I
        "$work/${deb##*/}")
fi
said=$("${lint[@]}" 2>&1) || fail "lintian failed"
[ -z "$said" ] || { fail "lintian says:"; echo "$said" >&2; }

# Apt would find every dependency, from what this machine has or its package lists.
apt-get install --simulate -q -o Debug::NoLocking=true "./$deb" >"$work/apt.log" 2>&1 ||
  { fail "apt cannot install the package:"; cat "$work/apt.log" >&2; }

# Installed into an empty root, it lays down every file it lists, runs from there, and purges to nothing.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { fail "dpkg cannot install the package:"; cat "$work/dpkg.log" >&2; }
while IFS= read -r f; do
  [ "$f" = "/." ] && continue
  [ -e "$root$f" ] || fail "dpkg lists $f, which is not installed"
done < <(dpkg --root="$root" -L zintra)
for f in usr/games/zintra usr/libexec/zintra/zintra usr/share/games/zintra/zintra.ini \
         usr/share/applications/org.example.zintra.desktop usr/share/metainfo/org.example.zintra.metainfo.xml \
         usr/share/man/man6/zintra.6.gz usr/share/man/ru/man6/zintra.6.gz usr/share/doc/zintra/copyright; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
out=$("$root/usr/games/zintra" --version) || fail "zintra --version failed"
[ "$out" = "zintra $version" ] || fail "zintra --version says: $out"
# The installed game starts from the installed files and keeps running, until it is told to stop.
home=$work/home
mkdir -m 700 "$work/run"
set +e
XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$home QT_QPA_PLATFORM=offscreen ZINTRA_SOUND_DEVICE=none \
  timeout -k 5 5 "$root/usr/games/zintra" >"$work/game.log" 2>&1
rc=$?
set -e
[ $rc -eq 124 ] || { fail "the installed game ended by itself with status $rc:"; cat "$work/game.log" >&2; }
[ "$(readlink -f "$home/zintra/image")" = "$(readlink -f "$root/usr/share/games/zintra/image")" ] ||
  fail "the player's home does not lead to the installed pictures"
dpkg --root="$root" --purge zintra >"$work/purge.log" 2>&1 ||
  { fail "dpkg cannot purge the package:"; cat "$work/purge.log" >&2; }
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/*")
[ -z "$left" ] || fail "the purge left: $left"

if [ $failures -ne 0 ]; then
  echo "check_package: $deb: $failures failed" >&2
  exit 1
fi
echo "check_package: $deb builds, depends on every library it links, installs, runs and purges"
