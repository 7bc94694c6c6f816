#!/bin/sh
# Runs a test program in a mount namespace of its own, so that its tests may
# make a folder read-only for root by a bind mount that nothing else sees and
# that ends with the program. Where no such namespace can be made (an
# ordinary user) the program runs as it is: a folder's mode already closes it
# to that user.
if unshare -m true 2>/dev/null; then
    exec unshare -m env MIRVA_TESTE_MONTAGEM_PROPRIA=1 "$@"
fi
exec "$@"
