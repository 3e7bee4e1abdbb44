#!/usr/bin/env bash
# Installs what is missing, builds, and starts the order program on a demo
# profile of its own (a settings file and a database inside the checkout,
# never the user's real settings). Arguments are passed on to the program.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"
install_missing
phase "Building"
build_tree "$here/build" "${QUINTAR_BUILD_OPTIONS[@]}"
demo="${QUINTAR_DEMO_DIR:-$here/demo}"
"$here/build/bin/demosetup" "$demo"
export QUINTAR_SETTINGS_FILE="$demo/quintar.ini"

# The demo distributor's host on loopback (control port 50002, the link's
# default, and an FTP server of its own), stopped when this script ends. It
# sends the distributor's next update (one item's price up) and confirms the
# orders it receives.
hostdir="$demo/host"
mkdir -p "$hostdir"
if [ ! -s "$hostdir/ftp-password" ]; then
  (umask 077 && head -c 18 /dev/urandom | base64 >"$hostdir/ftp-password")
fi
rm -f "$hostdir/ports"
"$here/build/bin/quintar-host" --data "$hostdir" --port 50002 --password-file "$hostdir/ftp-password" \
  --price-change --log "$hostdir/host.log" --port-file "$hostdir/ports" 2>>"$hostdir/host.log" &
host_pid=$!
trap 'kill "$host_pid" 2>/dev/null || true; wait "$host_pid" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$hostdir/ports" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$hostdir/ports" ]; then
  read -r control_port ftp_port <"$hostdir/ports"
  "$here/build/bin/demosetup" --host "$demo" "$ftp_port" "$hostdir/ftp-password"
  echo "The demo host serves on 127.0.0.1 port $control_port (FTP port $ftp_port, login quintar); its log is $hostdir/host.log"
else
  echo "The demo host did not start; see $hostdir/host.log"
fi

if [ -x "$here/build/bin/order" ]; then
  "$here/build/bin/order" "$@"
  exit $?
fi
echo "The demo database is ready in $demo, but the order program is not part of this build yet."
