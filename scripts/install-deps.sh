#!/usr/bin/env bash
# Installs the Debian packages Orvane needs to build, test and run.
# Only missing packages are installed; apt-get update runs at most once.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config clang
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # general libraries
  libfmt-dev nlohmann-json3-dev libglm-dev
  # window, rendering and text
  libsdl2-dev libepoxy-dev libfreetype-dev libharfbuzz-dev libpng-dev
  fonts-noto-core fonts-noto-cjk
  # native core library
  libsqlite3-dev sqlite3 libicu-dev libzstd-dev zstd
  # images
  libdav1d-dev libaom-dev aom-tools
  # audio
  libsndfile1-dev libsoxr-dev libopus-dev
  # video
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
  # input thread and its probe (XInput2, XTest), stack traces
  libx11-dev libxi-dev libxtst-dev libdw-dev
  # configuration, network, expressions, JSON charts
  libtomlplusplus-dev libcurl4-openssl-dev libcpp-httplib-dev libmuparser-dev libsimdjson-dev
  # story catalogue and tips chat (YAML)
  libyaml-cpp-dev
  # peer library of the tween benchmark (header-only)
  libtweeny-dev
  # hashing, OpenPGP (gnupg for the tests' signatures)
  libssl-dev librnp-dev gnupg
  # content generators (2D drawing)
  libcairo2-dev
  # QR codes (sign-in on another device); the tests read them back with zbarimg
  libqrencode-dev zbar-tools
  # desktop notifications
  libnotify-dev
  # embedded web view (sign-in and web pages in a window of their own)
  libwebkit2gtk-4.1-dev
  # the install test boots the installed game with the source and build trees hidden
  bubblewrap
  # headless rendering for tests
  xvfb xauth libgl1-mesa-dri mesa-utils
  # the clipboard test's second X client
  xclip
  # the sign-in tests' OpenID provider runs on Node.js (its npm packages: below)
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The sign-in tests' OpenID provider: the npm packages pinned by tests/support/oidc/package-lock.json,
# installed into a cache folder outside the source tree (the tests look there, or in
# $ORVANE_OIDC_PROVIDER_DIR). Reinstalled only when the pinned versions change.
install_openid_provider() {
  local source dir
  source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/support/oidc" && pwd)"
  dir="${ORVANE_OIDC_PROVIDER_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane/test-oidc-provider}"
  if cmp -s "$source/package-lock.json" "$dir/package-lock.json" && [ -d "$dir/node_modules/oidc-provider" ]; then
    return 0
  fi
  if ! command -v npm >/dev/null 2>&1; then
    echo "install-deps: npm is missing; the sign-in tests' OpenID provider is not installed" >&2
    return 1
  fi
  echo "install-deps: installing the test OpenID provider into $dir"
  mkdir -p "$dir"
  cp "$source/package.json" "$source/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  install_openid_provider
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: missing packages (${missing[*]}) and not root, no sudo" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_openid_provider
