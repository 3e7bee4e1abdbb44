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
if [ -x "$here/build/bin/order" ]; then
  exec "$here/build/bin/order" "$@"
fi
echo "The demo database is ready in $demo, but the order program is not part of this build yet."
