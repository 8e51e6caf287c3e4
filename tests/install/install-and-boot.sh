#!/bin/bash
# Installs the build into a fresh prefix with `cmake --install`, checks the layout a desktop user
# expects, and boots the installed game headless from an unrelated folder with none of the
# build's environment. With "hidden", the run goes inside a bubblewrap sandbox in which the source
# and build trees are empty, so that only the installed files can be read (exit 77, skipped, when
# bubblewrap cannot make a sandbox here). With "picture", the hidden run (or a plain one without
# bubblewrap) draws: the splash of frame 240 is saved as test-output/install/installed-splash.png
# (skipped when no OpenGL context can be made).
# Usage: install-and-boot.sh <build dir> <source dir> plain|hidden|picture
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
sandbox=false
if [ "$mode" = hidden ]; then
    sandbox=true
elif [ "$mode" = picture ] && command -v bwrap >/dev/null && bwrap --dev-bind / / true 2>/dev/null; then
    sandbox=true
fi
arguments=(--headless --frames 120)
if [ "$mode" = picture ]; then
    picture=$build/test-output/install/installed-splash.png
    mkdir -p "$(dirname "$picture")"
    rm -f "$picture"
    # The picture is written outside the hidden trees, then moved into the test output folder.
    arguments=(--frames 240 --screenshot "$scratch/splash.png")
    for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY; do
        [ -n "${!name:-}" ] && run+=("$name=${!name}")
    done
    # A sanitizer build's windowed run is not leak-checked: the GL driver is unloaded before the
    # check, and what it still holds cannot be named (the headless runs are checked).
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        run+=("ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0")
    fi
fi
if $sandbox; then
    run=(bwrap --dev-bind / / --tmpfs "$source" --tmpfs "$build" "${run[@]}")
fi
"${run[@]}" "$prefix/bin/orvane" "${arguments[@]}" >"$scratch/run.log" 2>&1
code=$?
cat "$scratch/run.log"
if [ "$mode" = picture ] && grep -q 'needs a GL context' "$scratch/run.log"; then
    echo "no OpenGL context can be made here; skipped"
    exit 77
fi
[ "$code" = 0 ] || fail "the installed game exited with $code"
if [ "$mode" = picture ]; then
    [ -f "$scratch/splash.png" ] || fail "no picture was saved"
    mv "$scratch/splash.png" "$picture"
    # A black frame compresses to a few kilobytes; the splash's logo and line make it larger.
    [ "$(stat -c %s "$picture")" -gt 8000 ] || fail "the installed game drew nothing: $picture"
fi
grep -q 'cannot load native library\|no resource' "$scratch/run.log" && fail "the installed game missed a file"
# The native libraries came from the install, not from the build tree.
for lib in libCorvik.so libSonvare.so; do
    cat "$scratch"/ld.* | grep -q "file=$prefix/lib/orvane/$lib " ||
        fail "$lib was not loaded from $prefix/lib/orvane"
done
echo "installed and booted from $prefix ($mode)"
