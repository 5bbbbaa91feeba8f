#!/usr/bin/env bash
# Answers one web API request of the module in the appliance's sandbox.
#
#   scripts/run.sh API METHOD [JSON-params] [--version N]
#   scripts/run.sh ZENT.Core.DDNS.Provider list
#
# Sets the machine up when needed, builds (quietly; the build's own output is shown
# only when it fails), and runs "zent-webapi call ..." in the sandbox with the
# default state folder (./state), so that records persist from one run to the next.
# With no arguments it opens a shell in the sandbox instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$root/build"}

"$root/scripts/setup.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT

if [ $# -eq 0 ]; then
  exec "$root/appliance/sandbox/sandbox" --build "$build" -- /bin/bash
fi
exec "$root/appliance/sandbox/sandbox" --build "$build" -- /usr/zent/bin/zent-webapi call "$@"
