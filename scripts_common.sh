# Shared set-up of run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

QUINTAR_PACKAGES=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcrypt-dev qt6-base-dev libcurl4-openssl-dev python3-pyftpdlib curl poppler-utils
  ncompress sqlite3 clang-format)

# The one configuration of build/: run.sh and test.sh build the same tree,
# so one after the other compiles nothing twice.
QUINTAR_BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAR_WERROR=ON)

# Parallel jobs of builds and test runs: CMAKE_BUILD_PARALLEL_LEVEL when set.
quintar_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

phase() { # phase TEXT: a heading in the output
  echo
  echo "== $*"
}

install_missing() {
  phase "Installing what is missing"
  local missing=()
  for p in "${QUINTAR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Another package manager (an unattended upgrade) may hold the lock for
    # a while: wait for it rather than fail.
    local wait=(-o DPkg::Lock::Timeout="${QUINTAR_APT_LOCK_TIMEOUT:-600}")
    $sudo apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_tree() { # build_tree DIR [cmake args...]
  local dir="$1"; shift
  # Compiler cache: a second build of a clone (or of another clone in another
  # folder) compiles only what changed.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$here" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$quintar_jobs"
}

# The formatting of the lines this checkout changed, against the project's
# .clang-format, with the clang-format installed above. The changes are those
# since the merge base with origin/main (a branch), or, on main itself, those
# of its last commit against its first parent (a merge brings the whole
# branch). Only lines the change itself wrote are judged: clang-format's
# reflow of a neighbouring hand-aligned table is left alone. Fails with the
# lines to fix; says why and passes when there is nothing to compare with (no
# git, a shallow clone of one commit). QUINTAR_FORMAT_BASE names another base.
check_format() {
  local base="${QUINTAR_FORMAT_BASE:-}" head
  if ! head="$(git -C "$here" rev-parse -q --verify HEAD 2>/dev/null)"; then
    echo "Format check: not a git checkout, skipped"
    return 0
  fi
  if [ -z "$base" ] && git -C "$here" rev-parse -q --verify origin/main >/dev/null; then
    base="$(git -C "$here" merge-base origin/main HEAD || true)"
  fi
  if [ -z "$base" ] || [ "$base" = "$head" ]; then
    base="$(git -C "$here" rev-parse -q --verify 'HEAD^1' || true)"
  fi
  if [ -z "$base" ]; then
    echo "Format check: no earlier commit to compare with, skipped"
    return 0
  fi
  local formatted changed status=0
  formatted="$(mktemp)"
  changed="$(mktemp)"
  (cd "$here" && git clang-format --binary "$(command -v clang-format)" --extensions c,cc,cpp,h,hpp \
    --diff "$base" -- . >"$formatted" 2>&1) || true
  (cd "$here" && git diff -U0 --no-color "$base" -- . >"$changed")
  /usr/bin/python3 - "$formatted" "$changed" <<'PY' || status=1
import re, sys
formatted, changed = (open(path, encoding="utf-8", errors="replace").read() for path in sys.argv[1:3])

def lines(diff):
    """(file, old line, new line, text) of each line of a unified diff."""
    name = None
    old = new = 0
    for line in diff.split("\n"):
        if line.startswith("+++ "):
            name = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("@@"):
            m = re.match(r"@@ -(\d+)(?:,\d+)? \+(\d+)", line)
            old, new = int(m.group(1)), int(m.group(2))
        elif name and line[:1] in ("+", "-", " ") and not line.startswith(("--- ", "+++ ")):
            yield name, old, new, line
            if line[:1] in "- ":
                old += 1
            if line[:1] in "+ ":
                new += 1

# The working tree's lines that the change wrote; clang-format's diff runs
# from the working tree (its old side) to the formatted text.
written = {(f, n) for f, o, n, line in lines(changed) if line.startswith("+")}
runs = []
for f, o, n, line in lines(formatted):
    if line.startswith("-") and (f, o) in written:
        if runs and runs[-1][0] == f and runs[-1][2] == o - 1:
            runs[-1][2] = o
        else:
            runs.append([f, o, o])
if not runs:
    print("Format check: the changed lines follow .clang-format")
    sys.exit(0)
print("Format check: these changed lines do not follow .clang-format (git clang-format fixes them):")
for f, a, b in runs:
    print("  %s:%d%s" % (f, a, "-%d" % b if b != a else ""))
sys.exit(1)
PY
  rm -f "$formatted" "$changed"
  return "$status"
}
