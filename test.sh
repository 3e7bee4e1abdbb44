#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the changed lines, builds (warnings as
# errors), runs every test; then the same under ASan and UBSan.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"
install_missing
check_format
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

build_tree "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAR_WERROR=ON
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$jobs"

build_tree "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUINTAR_SANITIZE=ON -DQUINTAR_WERROR=ON
LSAN_OPTIONS=suppressions=$here/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure --timeout 600 -j "$jobs"
