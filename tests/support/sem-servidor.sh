#!/bin/sh
# Runs a test program where no database server can be reached: in a network
# namespace of its own, with only the loopback interface up, so that nothing
# listens on 127.0.0.1 (an embedded installation). Exits 77 (skipped)
# where such a namespace cannot be made (no privileges, no unshare).
if unshare -n true 2>/dev/null; then
    entra="unshare -n"
elif unshare -rn true 2>/dev/null; then
    entra="unshare -rn"
else
    echo "no private network namespace here: skipped" >&2
    exit 77
fi
exec $entra sh -c 'ip link set lo up 2>/dev/null || true; exec "$@"' sh "$@"
