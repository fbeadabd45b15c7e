#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: installs nothing when all is present.
set -euo pipefail

# Why each library is here: README.md, "Libraries".
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev
  libbullet-dev libboost-dev libcli11-dev libmd-dev libtweeny-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  fonts-wqy-microhei
  # The content generators (scripts/content.sh), the test that they are fresh, and the
  # designers' course maps (scripts/course-maps.sh).
  python3 python3-pil
  # Mesa's EGL and software rasteriser: rendering with no GPU and no display
  # (SDL_VIDEODRIVER=offscreen), as the render tests run.
  libegl-mesa0 libgl1-mesa-dri
)

# `setup.sh fuzz`: also clang with libFuzzer, for scripts/fuzz.sh (./test does not need it).
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
