#!/usr/bin/env bash
# Installs what is missing, builds, starts the tests' own Firebird server
# (scripts/firebird-server.sh: its own folder and port, the machine's own
# Firebird left as it is), runs every test with CTest and stops the server
# again. Exits with CTest's code.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

BUILD_DIR=${MIRVA_BUILD_DIR:-build}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$BUILD_DIR"

# Stop the server on every way out, but only when this run started it.
started_server=0
stop_server() {
  if ((started_server)); then
    bash scripts/firebird-server.sh stop || true
  fi
}
trap stop_server EXIT

if ! bash scripts/firebird-server.sh status >/dev/null; then
  started_server=1
fi
bash scripts/firebird-server.sh start

# The tests reach that server, and their embedded engine shares its
# configuration, lock and temporary folders.
eval "$(bash scripts/firebird-server.sh env)"

rc=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" || rc=$?
exit "$rc"
