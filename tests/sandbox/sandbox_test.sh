#!/usr/bin/env bash
# The sandbox from the outside: its view, its seed, its installed build, its process
# namespace, its exit status, and that nothing outside its state folder is created
# or changed. As root the checks run twice: as root and as an unprivileged user.
#
#   sandbox_test.sh SANDBOX
set -uo pipefail
sandbox=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$sandbox")/../.." && pwd)
failures=0
work=$(mktemp -d /tmp/zent-sandbox-test.XXXXXX)
chmod 0755 "$work"
trap 'rm -rf -- "$work"' EXIT

fail() {
  echo "FAIL [$who]: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok   [$who]: $*"; }
expect() {  # expect NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Runs the sandbox as the user under test.
sbx() { "${as[@]}" "$sandbox" "$@"; }

host_snapshot() {
  ls -A /
  ls -la --time-style=full-iso /etc /usr
  [ -e /etc.defaults ] && echo "/etc.defaults exists"
  [ -e /usr/zent ] && echo "/usr/zent exists"
  find "$work/build" -printf '%p %s %T@ %m\n' | sort
}

# Waits up to 5 seconds until no process of the host's table carries marker.
gone() {
  local i
  for i in $(seq 50); do
    pgrep -f "^$1" >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 5 seconds until a process carrying marker runs.
running() {
  local i
  for i in $(seq 50); do
    pgrep -f "^$1" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

make_fake_build() {
  mkdir -p "$work/build/lib" "$work/build/bin"
  local name
  for name in lib/libzentwebapi.so lib/libklib.so lib/libwebapi-DDNS.so bin/zent-webapi bin/ddnsd
  do
    echo "built $name" >"$work/build/$name"
  done
  chmod 0755 "$work/build/bin/"*
}

suite() {
  local base=$work/$who
  mkdir -p "$base/tmp"
  chmod 0777 "$base" "$base/tmp"
  local state=$base/state out status

  # Seed of a new state folder.
  out=$(sbx --fresh -- sh -c 'cat /etc/zentinfo.conf /etc.defaults/zentinfo.conf /etc/ha.conf;
                              test -d /var/log && test -d /var/run && echo dirs-ok')
  expect "update service seeded off" grep -qx 'ddns_update="no"' <<<"$out"
  expect "custom serial seeded empty" grep -qx 'custom_serial=""' <<<"$out"
  expect "factory serial seeded" grep -qE '^serial="[A-Za-z0-9][A-Za-z0-9]+"$' <<<"$out"
  expect "cluster seeded off" grep -qx 'ha_running="no"' <<<"$out"
  expect "log and run folders" grep -qx dirs-ok <<<"$out"
  if [ -f "$root/appliance/ddns/ddns_provider.conf" ]; then
    sbx --state "$base/seeded" -- true
    expect "provider file seeded" \
      cmp -s "$base/seeded/etc.defaults/ddns_provider.conf" "$root/appliance/ddns/ddns_provider.conf"
  fi

  # The appliance folders are the state folder's, and rename works in them.
  sbx --state "$state" -- sh -c '
    for d in /etc /etc.defaults /tmp /var /usr/zent; do
      echo probe >"$d/probe.new" && mv "$d/probe.new" "$d/probe" || exit 1
    done
    printf "ddns_update=\"yes\"\n" >/etc/zentinfo.conf.new && mv /etc/zentinfo.conf.new /etc/zentinfo.conf'
  expect "state folders writable" test $? -eq 0
  local d all=0
  for d in etc etc.defaults tmp var usr/zent; do [ -f "$state/$d/probe" ] || all=1; done
  expect "writes land in the state folder" test "$all" -eq 0
  expect "renamed settings kept" grep -qx 'ddns_update="yes"' "$state/etc/zentinfo.conf"
  out=$(sbx --state "$state" -- cat /etc/zentinfo.conf /etc.defaults/zentinfo.conf)
  expect "state kept between runs" grep -qx 'ddns_update="yes"' <<<"$out"
  expect "serial kept between runs" grep -qxF "$(cat "$state/etc.defaults/zentinfo.conf")" <<<"$out"

  # The rest of the machine is read-only, even for root.
  sbx --fresh -- bash -c '
    for p in / /usr /usr/bin /usr/lib /home /root "$0"; do
      if touch "$p/zent-probe" 2>/dev/null; then echo "writable: $p"; exit 1; fi
    done
    if { echo x >>/etc/passwd; } 2>/dev/null; then echo "writable: /etc/passwd"; exit 1; fi
    if mount -o remount,rw /usr 2>/dev/null; then echo "remounted /usr"; exit 1; fi
    grep -q "^root:" /etc/passwd || exit 1
    grep -q "^CapEff:[[:space:]]*0000000000000000$" /proc/self/status || exit 1' "$root"
  expect "rest read-only, no capabilities" test $? -eq 0

  # Own process table; the appliance paths show in /proc/<pid>/exe.
  sbx --fresh -- bash -c '
    [ "$$" -le 3 ] || exit 1
    [ "$(ls -d /proc/[0-9]* | wc -l)" -le 5 ] || exit 1
    cp /bin/sleep /usr/zent/sbin/probed || exit 1
    /usr/zent/sbin/probed 5 &
    sleep 0.3
    [ "$(readlink /proc/$!/exe)" = /usr/zent/sbin/probed ]'
  expect "own process namespace" test $? -eq 0
  # An interrupt reaches the command: it is not started with SIGINT or SIGQUIT ignored.
  out=$(sbx --fresh -- sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status)
  expect "interrupt and quit not ignored" test $((0x${out:-6} & 6)) -eq 0

  # Daemons live as long as the sandbox, and no longer.
  local marker="zent-sandbox-probe-$who-$$"
  sbx --fresh -- bash -c '
    setsid bash -c "exec -a $0 sleep 300" </dev/null >/dev/null 2>&1 &
    sleep 0.3
    pgrep -f "^$0" >/dev/null' "$marker"
  expect "daemon runs inside" test $? -eq 0
  expect "nothing left running" gone "$marker"

  # The command's exit status is the sandbox's.
  local cases=("exit 0:0" "exit 7:7" 'kill -9 $$:137' 'kill -TERM $$:143') c
  for c in "${cases[@]}"; do
    sbx --fresh -- bash -c "${c%:*}"
    status=$?
    expect "status of '${c%:*}' is ${c##*:}" test "$status" -eq "${c##*:}"
  done

  # A fresh state folder is gone afterwards, even when the sandbox is terminated.
  TMPDIR=$base/tmp sbx --fresh -- true
  expect "fresh state removed" test -z "$(ls -A "$base/tmp")"
  local marker2="zent-sandbox-term-$who-$$"
  # Not through sbx: the signal must reach the sandbox itself, not a subshell.
  TMPDIR=$base/tmp "${as[@]}" "$sandbox" --fresh -- bash -c 'exec -a "$0" sleep 300' "$marker2" &
  local pid=$!
  running "$marker2"
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  expect "terminated sandbox fails" test "$status" -ne 0
  expect "terminated sandbox leaves nothing running" gone "$marker2"
  expect "terminated sandbox removes its state" test -z "$(ls -A "$base/tmp")"

  # A build is installed at the appliance paths; a build folder under /tmp is seen.
  echo old >"$state/usr/zent/sbin/zentrelayd"
  sbx --state "$state" --build "$work/build" -- sh -c '
    cmp -s /usr/zent/lib/libzentwebapi.so "$0/lib/libzentwebapi.so" &&
    cmp -s /usr/zent/lib/libklib.so "$0/lib/libklib.so" &&
    cmp -s /usr/zent/lib/webapi/libwebapi-DDNS.so "$0/lib/libwebapi-DDNS.so" &&
    test -x /usr/zent/bin/zent-webapi && test -x /usr/zent/sbin/ddnsd &&
    test ! -e /usr/zent/lib/libzentddns.so && test ! -e /usr/zent/sbin/zentrelayd &&
    test ! -e /usr/zent/lib/webapi/libklib.so' "$work/build"
  expect "build installed at appliance paths" test $? -eq 0

  # Usage errors.
  sbx --fresh --state "$state" -- true 2>/dev/null
  expect "--fresh with --state refused" test $? -eq 2
  sbx --fresh --build "$work/no-such-build" -- true 2>/dev/null
  expect "missing build folder refused" test $? -eq 2
}

make_fake_build
before=$(host_snapshot)

who=$(id -un)
as=()
suite
if [ "$(id -u)" -eq 0 ]; then
  who=nobody
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if "${as[@]}" bwrap --ro-bind / / true 2>/dev/null; then
    suite
  else
    echo "skipped [nobody]: no user namespaces for unprivileged users here"
  fi
fi

after=$(host_snapshot)
who=host
expect "nothing created or changed outside the state folders" test "$before" = "$after"
if [ "$before" != "$after" ]; then diff <(echo "$before") <(echo "$after") >&2; fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
