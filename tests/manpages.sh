#!/usr/bin/env bash
# Each manual page as man shows it in the POSIX locale and in a UTF-8 one: troff has nothing to warn of, the
# POSIX locale's page is plain ASCII with no empty quotation marks where a word went missing, and both show
# as many words (a word hyphenated at a line's end counted once).
#   tests/manpages.sh PAGE...
set -euo pipefail
status=0
words() {
  perl -0777 -ne 's/(?<=[[:alpha:]])(?:-|\x{e2}\x{80}\x{90})\n *//g; my @w = split " "; print scalar(@w), "\n"'
}
for page in "$@"; do
  counts=()
  for locale in C C.UTF-8; do
    out=$(mktemp) err=$(mktemp)
    LC_ALL=$locale MANWIDTH=80 man -l "$page" >"$out" 2>"$err"
    if [ -s "$err" ]; then
      echo "$page in $locale: troff says"; cat "$err"; status=1
    fi
    if [ "$locale" = C ]; then
      if LC_ALL=C grep -n '[^[:print:][:space:]]' "$out"; then echo "$page in C: not ASCII"; status=1; fi
      if grep -n '<< *>>' "$out"; then echo "$page in C: a word is missing"; status=1; fi
    fi
    counts+=("$(words <"$out")")
    rm -f "$out" "$err"
  done
  if [ "${counts[0]}" != "${counts[1]}" ]; then
    echo "$page: ${counts[0]} words in the POSIX locale, ${counts[1]} in UTF-8"; status=1
  fi
done
exit $status
