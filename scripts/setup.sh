#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the sandbox need.
# Idempotent: a machine that has them all is left alone.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libjsoncpp-dev
  libgtest-dev libgmock-dev
  libsodium-dev
  libcurl4-openssl-dev
  libssl-dev libcpp-httplib-dev
  bubblewrap
  openssl
  binutils
  iproute2
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
