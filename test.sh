#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the changed lines, builds (warnings as
# errors), runs every test; then the same under ASan and UBSan. CMAKE_BUILD_PARALLEL_LEVEL
# sets the number of jobs of the builds and the test runs.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"
install_missing
check_format
export QT_QPA_PLATFORM=offscreen

phase "Building"
build_tree "$here/build" "${QUINTAR_BUILD_OPTIONS[@]}"
phase "Testing"
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$quintar_jobs"

phase "Building under ASan and UBSan"
build_tree "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUINTAR_SANITIZE=ON -DQUINTAR_WERROR=ON
phase "Testing under ASan and UBSan"
LSAN_OPTIONS=suppressions=$here/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure --timeout 600 -j "$quintar_jobs"
