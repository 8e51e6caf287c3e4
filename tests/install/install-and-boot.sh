#!/bin/bash
# Installs the build into a fresh prefix with `cmake --install`, checks the layout a desktop user
# expects, and boots the installed game headless from an unrelated folder with none of the
# build's environment. With "hidden", the run goes inside a bubblewrap sandbox in which the source
# and build trees are empty, so that only the installed files can be read (exit 77, skipped, when
# bubblewrap cannot make a sandbox here).
# Usage: install-and-boot.sh <build dir> <source dir> plain|hidden
set -u
build=$1
source=$2
mode=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$mode" = hidden ]; then
    command -v bwrap >/dev/null || { echo "bubblewrap (bwrap) is not installed; skipped"; exit 77; }
    bwrap --dev-bind / / true 2>/dev/null || { echo "bubblewrap cannot make a sandbox here; skipped"; exit 77; }
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orv-install-XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install failed"; }

# The layout.
for file in bin/orvane lib/orvane/libCorvik.so lib/orvane/libSonvare.so \
    share/orvane/content/Localization/en.json share/orvane/content/BuildInfo.json \
    share/applications/orvane.desktop share/icons/hicolor/scalable/apps/orvane.svg; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/orvane" ] || fail "bin/orvane is not executable"
[ -z "$(find "$prefix/share/orvane/content" -name '.*')" ] || fail "the build's stamp files were installed"
grep -qx 'MimeType=x-scheme-handler/orvane;' "$prefix/share/applications/orvane.desktop" ||
    fail "the desktop entry does not handle orvane: links"
grep -qx 'Exec=orvane %u' "$prefix/share/applications/orvane.desktop" ||
    fail "the desktop entry does not pass the link to the game"
readelf -d "$prefix/bin/orvane" | grep -q 'R.*PATH.*\[\$ORIGIN/\.\./lib/orvane\]' ||
    fail "bin/orvane has no run path to ../lib/orvane: $(readelf -d "$prefix/bin/orvane" | grep PATH)"

# A player's session: own home and XDG folders, started from a folder of its own, no display.
home=$scratch/home
runtime=$(mktemp -d /tmp/orv-rt-XXXXXX) || fail "no runtime folder"
trap 'rm -rf "$scratch" "$runtime"' EXIT
chmod 700 "$runtime"
mkdir -p "$home" "$scratch/elsewhere"
cd "$scratch/elsewhere" || fail "cannot enter $scratch/elsewhere"
run=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy
    LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld")
# A sanitizer build keeps its options; a suppressions file moves out of the trees that get hidden.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=${!name:-}
    [ -n "$value" ] || continue
    if [[ $value =~ suppressions=([^:]+) ]]; then
        cp "${BASH_REMATCH[1]}" "$scratch/$name.supp" || fail "cannot read ${BASH_REMATCH[1]}"
        value=${value/${BASH_REMATCH[1]}/$scratch/$name.supp}
    fi
    run+=("$name=$value")
done
if [ "$mode" = hidden ]; then
    run=(bwrap --dev-bind / / --tmpfs "$source" --tmpfs "$build" "${run[@]}")
fi
"${run[@]}" "$prefix/bin/orvane" --headless --frames 120 >"$scratch/run.log" 2>&1
code=$?
cat "$scratch/run.log"
[ "$code" = 0 ] || fail "the installed game exited with $code"
grep -q 'cannot load native library\|no resource' "$scratch/run.log" && fail "the installed game missed a file"
# The native libraries came from the install, not from the build tree.
for lib in libCorvik.so libSonvare.so; do
    cat "$scratch"/ld.* | grep -q "file=$prefix/lib/orvane/$lib " ||
        fail "$lib was not loaded from $prefix/lib/orvane"
done
echo "installed and booted from $prefix ($mode)"
