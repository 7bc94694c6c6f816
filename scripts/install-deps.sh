#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and run the program.
# The apt steps are skipped when every package is already installed.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config libgtest-dev
  qt6-base-dev qt6-translations-l10n libgl-dev fonts-dejavu-core
  firebird3.0-server firebird3.0-server-core firebird3.0-utils
  libfbclient2 firebird-dev
  xvfb xauth poppler-utils
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages already installed"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  SUDO=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${PACKAGES[@]}"
