#!/usr/bin/env bash
# Writes the licence notices of the Debian packages the game links as a C++ table included by the
# info page: one entry per library, named "<sort number>.<package>", whose text is three parts
# separated by line feeds: icon name, title ("<runtime package> <version>"), notice (the package's
# copyright file, cut at 32 KiB).
# Usage: list-third-party-licences.sh OUTPUT DEV-PACKAGE...
set -euo pipefail
out=$1
shift
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
limit=32768
n=0
{
  echo "// Generated at build time from the installed Debian packages; do not edit."
  for dev in $(printf '%s\n' "$@" | sort -u); do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$dev" 2>/dev/null || true)
    [ "$status" = installed ] || continue
    # The runtime package behind the library the development package links to; header-only
    # libraries are shipped as the development package itself.
    pkg=$dev
    lib=$(dpkg-query -L "$dev" 2>/dev/null | grep -E '/lib[^/]*\.so$' | head -n 1 || true)
    if [ -n "$lib" ] && real=$(readlink -f "$lib") && owner=$(dpkg-query -S "$real" 2>/dev/null | head -n 1); then
      pkg=${owner%%:*}
    fi
    version=$(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null | head -n 1)
    notice=/usr/share/doc/$pkg/copyright
    [ -r "$notice" ] || notice=/usr/share/doc/$dev/copyright
    [ -r "$notice" ] || continue
    n=$((n + 1))
    printf '{"%d.%s", R"orvlicence(%s\n%s %s\n' "$n" "$pkg" "License" "$pkg" "$version"
    head -c "$limit" "$notice" | tr -d '\r' | sed 's/)orvlicence/) orvlicence/g'
    if [ "$(stat -c %s "$notice")" -gt "$limit" ]; then
      printf '\n[…] The whole notice: %s\n' "$notice"
    fi
    printf ')orvlicence"},\n'
  done
} >"$tmp"
if ! cmp -s "$tmp" "$out" 2>/dev/null; then
  cp "$tmp" "$out"
fi
