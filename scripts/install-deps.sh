#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
# Idempotent: updates the package lists once and installs only what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  # libraries
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libssl-dev libcli11-dev
  qt6-base-dev libjpeg-dev libexif-dev libx11-dev
  # the SVG window icon (icon engine plugin), the native Wayland platform, Qt's French texts
  libqt6svg6 qt6-wayland qt6-translations-l10n
  # test peers and tools
  libjpeg-turbo-progs jpeginfo lhasa jlha-utils openssl python3 python3-cryptography
  imagemagick xvfb xauth x11-apps fonts-liberation
  # packaging and its checks (hardening-check is in devscripts), the Wayland smoke test
  librsvg2-bin dpkg-dev lintian desktop-file-utils appstream bash-completion shared-mime-info
  devscripts weston
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
