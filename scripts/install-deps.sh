#!/bin/sh
# Installs everything Wardlet needs to build, run and test on Debian 12.
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    cmake ninja-build g++ pkg-config \
    qt6-base-dev qt6-5compat-dev qt6-multimedia-dev \
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n \
    qt6-qpa-plugins libxcb1-dev xvfb \
    libsodium-dev openssl ca-certificates python3
