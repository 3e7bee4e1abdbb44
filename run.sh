#!/usr/bin/env bash
# Installs what is missing, builds, and starts the order program on a database folder of its own.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"
install_missing
build_tree "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x "$here/build/bin/order" ]; then
  export QUINTAR_DEMO_DIR="${QUINTAR_DEMO_DIR:-$here/demo-db}"
  mkdir -p "$QUINTAR_DEMO_DIR"
  exec "$here/build/bin/order" "$@"
fi
echo "Built everything under build/. The order program is not part of the suite yet, so there is nothing to start."
