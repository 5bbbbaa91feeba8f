#!/usr/bin/env bash
# Inside the appliance sandbox: starts the simulator of the maker's service in the
# background and points the provider "Zentrova" at it.
#
#   sim_up.sh BUILD_DIR [FOLDER]
#
# FOLDER (default /tmp/zentrova-sim) receives the test certificates, the script
# (script.json, see zentrova_sim.cpp) and the request log (requests.log). The
# settings key "zentrova_ca_bundle" of /etc/zentinfo.conf is set to the test
# authority; set it to "" again to trust the system's authorities.
set -euo pipefail
build=${1:?usage: sim_up.sh BUILD_DIR [FOLDER]}
dir=${2:-/tmp/zentrova-sim}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mkdir -p "$dir"
[ -f "$dir/ca.pem" ] || bash "$here/make_test_pki.sh" "$dir"
[ -f "$dir/script.json" ] || echo '{}' >"$dir/script.json"
rm -f "$dir/port"
"$build/bin/zentrova_sim" --cert "$dir/server.pem" --key "$dir/server.key" \
  --port-file "$dir/port" --log "$dir/requests.log" --script "$dir/script.json" \
  --lifetime 3600 </dev/null >/dev/null 2>&1 &
for _ in $(seq 100); do
  [ -s "$dir/port" ] && break
  sleep 0.1
done
[ -s "$dir/port" ] || { echo "sim_up.sh: the simulator did not start" >&2; exit 1; }
url="https://127.0.0.1:$(cat "$dir/port")/zentrova/v1"

# Rewrites one file through a temporary file beside it, as the appliance does.
rewrite() {
  local path=$1
  shift
  awk "$@" "$path" >"$path.sim"
  chmod --reference="$path" "$path.sim"
  mv -f "$path.sim" "$path"
}
rewrite /etc/zentinfo.conf -v line="zentrova_ca_bundle=\"$dir/ca.pem\"" \
  '/^zentrova_ca_bundle=/ { next } { print } END { print line }'
rewrite /etc.defaults/ddns_provider.conf -v line="URLQuery=\"$url\"" '
  /^\[/ { if (in_z && !done) { print line; done = 1 } in_z = ($0 == "[Zentrova]") }
  in_z && /^URLQuery=/ { if (!done) { print line; done = 1 } next }
  { print }
  END { if (in_z && !done) print line }'
echo "Zentrova simulator at $url (log: $dir/requests.log)"
