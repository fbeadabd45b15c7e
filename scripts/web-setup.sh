#!/usr/bin/env bash
# Installs the web edition's tools (Debian's emscripten, chromium for the browser test, the
# font subsetter) and fetches the Debian source packages the web build compiles itself
# (Bullet, libmd) into build/web-deps. Idempotent: does nothing when all is present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/web-deps"

PACKAGES=(emscripten chromium python3-fonttools xz-utils libglm-dev nlohmann-json3-dev
          libspdlog-dev libfmt-dev libboost-dev libcli11-dev libtweeny-dev libstb-dev
          fonts-wqy-microhei)
SOURCES=(bullet libmd)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "web-setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
  echo "web-setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages through a private apt configuration: the system's sources stay as they are.
need_sources=()
for s in "${SOURCES[@]}"; do
  [ -f "$deps/src/$s/.unpacked" ] || need_sources+=("$s")
done
[ ${#need_sources[@]} -eq 0 ] && exit 0

apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$deps/downloads" "$deps/src"
. /etc/os-release
archive=""
for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
  [ -f "$f" ] || continue
  archive=$(grep -hoE 'https?://[^ ]*/debian/?( |$)' "$f" | head -n1 | tr -d ' ') || true
  [ -n "$archive" ] && break
done
archive=${archive:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $archive $VERSION_CODENAME main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"
echo "web-setup: fetching Debian sources: ${need_sources[*]}"
apt-get "${apt_opts[@]}" update -qq
for s in "${need_sources[@]}"; do
  (cd "$deps/downloads" && apt-get "${apt_opts[@]}" source --download-only -qq "$s")
  orig=$(ls "$deps/downloads/${s}_"*.orig.tar.* | head -n1)
  rm -rf "$deps/src/$s" && mkdir -p "$deps/src/$s"
  tar -xf "$orig" -C "$deps/src/$s" --strip-components=1
  touch "$deps/src/$s/.unpacked"
done
