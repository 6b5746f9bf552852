#!/bin/sh
# The Wine prefix the Windows unit tests share:
#   wine_unit_prefix.sh clone TEMPLATE PREFIX   a clone of the template, server up
#   wine_unit_prefix.sh remove PREFIX           server down, prefix gone
set -eu
export WINEDEBUG=-all
case "${1:-}" in
  clone)
    template=$2
    export WINEPREFIX=$3
    if [ -d "$WINEPREFIX" ]; then  # left by an interrupted run
      wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    cp -al "$template" "$WINEPREFIX"
    # The server rewrites the registry files in place: through a hard link it
    # would rewrite the template's.
    cp --remove-destination "$template"/*.reg "$WINEPREFIX"/
    # A persistent server, and Wine's own services started once: without them
    # each test program would wait for a server to start, and the first would
    # leave the services holding its output open, which ctest waits on. Their
    # output goes nowhere for the same reason.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  remove)
    export WINEPREFIX=$2
    if [ -d "$WINEPREFIX" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    ;;
  *)
    echo "usage: $0 clone TEMPLATE PREFIX | remove PREFIX" >&2
    exit 2
    ;;
esac
