#!/bin/sh
# Installs the Debian packages that building, running and testing TEV need.
# Does nothing when everything is present; uses sudo when not run as root.
set -e

PACKAGES="build-essential cmake make pkg-config libgtest-dev qt6-base-dev
qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-wqy-microhei fonts-liberation2 fonts-dejavu-core
poppler-utils locales clang-format
qt6-translations-l10n desktop-file-utils appstream shared-mime-info xdg-utils
libfile-mimeinfo-perl udev lintian man-db libyaml-cpp-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]; then
        $SUDO apt-get update -qq
    fi
    if ! $SUDO apt-get install -y -qq --no-install-recommends $missing; then
        $SUDO apt-get update -qq
        $SUDO apt-get install -y -qq --no-install-recommends $missing
    fi
fi

# A locale whose decimal separator is a comma, for the number-format tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if [ -f /etc/locale.gen ]; then
        $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
        $SUDO locale-gen >/dev/null 2>&1 || $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
    else
        $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
    fi
fi
