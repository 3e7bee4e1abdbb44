"""Checks of the checkout itself: the set-up scripts (run with stand-ins for
the package manager and the build tools, in a copy of their own), the
README's folder list and the names the test runs show.

Run by CTest with the source folder, the build folder and its ctest as
arguments."""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = BUILD = CTEST = ""

# Stand-ins on PATH: each logs its arguments, one call a line.
STUB = """#!/bin/sh
printf '%s' "$(basename "$0")" >>"$STUB_LOG"
for a in "$@"; do printf ' %s' "$a" >>"$STUB_LOG"; done
printf '\\n' >>"$STUB_LOG"
"""
DPKG_QUERY = """#!/bin/sh
[ -n "$STUB_MISSING" ] && exit 1
printf 'install ok installed'
"""
PASS_ON = """#!/bin/sh
exec "$@"
"""


class Scripts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quintar-scripts-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.tree = os.path.join(self.dir, "tree")
        os.makedirs(os.path.join(self.tree, "build", "bin"))
        for name in ("run.sh", "test.sh", "scripts_common.sh"):
            shutil.copy(os.path.join(SOURCE, name), self.tree)
        # run.sh makes the demo with the program the build made.
        self.write(os.path.join(self.tree, "build", "bin", "demosetup"), "#!/bin/sh\n")
        self.bin = os.path.join(self.dir, "bin")
        os.makedirs(self.bin)
        for tool in ("cmake", "ctest", "apt-get", "nproc"):
            self.write(os.path.join(self.bin, tool), STUB + ("echo 7\n" if tool == "nproc" else ""))
        self.write(os.path.join(self.bin, "dpkg-query"), DPKG_QUERY)
        self.write(os.path.join(self.bin, "sudo"), PASS_ON)
        self.log = os.path.join(self.dir, "calls.log")

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def run_script(self, name, **env):
        open(self.log, "w").close()
        full = dict(os.environ, PATH=self.bin + ":/usr/bin:/bin", STUB_LOG=self.log,
                    QUINTAR_DEMO_DIR=os.path.join(self.dir, "demo"))
        full.pop("CMAKE_BUILD_PARALLEL_LEVEL", None)
        full.update(env)
        done = subprocess.run(["bash", os.path.join(self.tree, name)], env=full, capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(self.log) as f:
            return done.stdout, f.read().splitlines()

    def configure_of(self, calls, folder):
        return [c for c in calls if c.startswith("cmake -S") and " -B %s " % os.path.join(self.tree, folder) in c]

    def test_run_and_test_configure_the_same_build_tree(self):
        _, run = self.run_script("run.sh")
        _, test = self.run_script("test.sh")
        self.assertEqual(len(self.configure_of(run, "build")), 1, run)
        self.assertEqual(self.configure_of(run, "build"), self.configure_of(test, "build"))

    def test_test_run_names_its_phases_and_takes_the_job_count(self):
        out, calls = self.run_script("test.sh", CMAKE_BUILD_PARALLEL_LEVEL="3")
        headings = [line[3:] for line in out.splitlines() if line.startswith("== ")]
        self.assertEqual(headings, ["Installing what is missing", "Building", "Testing",
                                    "Building under ASan and UBSan", "Testing under ASan and UBSan"])
        builds = [c for c in calls if c.startswith("cmake --build")]
        tests = [c for c in calls if c.startswith("ctest")]
        self.assertEqual(len(builds), 2)
        self.assertEqual(len(tests), 2)
        for c in builds:
            self.assertTrue(c.endswith("--parallel 3"), c)
        for c in tests:
            self.assertIn(" -j 3", c)
        # Without it, as many as the machine has.
        _, calls = self.run_script("test.sh")
        self.assertTrue(all(c.endswith("--parallel 7") for c in calls if c.startswith("cmake --build")), calls)

    def test_installing_waits_for_another_package_manager(self):
        _, calls = self.run_script("run.sh", STUB_MISSING="1")
        apt = [c for c in calls if c.startswith("apt-get")]
        self.assertEqual(len(apt), 2, calls)
        for c in apt:
            self.assertRegex(c, r"-o DPkg::Lock::Timeout=[1-9][0-9]*")


class Readme(unittest.TestCase):
    def test_folders_listed_are_the_folders_there(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            text = f.read()
        section = text.split("## Folders", 1)[1].split("\n## ", 1)[0]
        listed = set(re.findall(r"^- `([^`/]+)/`", section, re.M))
        built = {d for d in os.listdir(SOURCE) if os.path.isfile(os.path.join(SOURCE, d, "CMakeLists.txt"))}
        self.assertEqual(sorted(listed - built), [], "listed but not there")
        self.assertEqual(sorted(built - listed), [], "there but not listed")


class TestNames(unittest.TestCase):
    # The names are the same in every build: no printed parameter values
    # (bytes of a struct, pointers), no bare case numbers.
    def test_every_test_has_a_plain_stable_name(self):
        done = subprocess.run([CTEST, "--test-dir", BUILD, "-N"], capture_output=True, text=True,
                              errors="replace", timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        names = [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", done.stdout, re.M)]
        self.assertGreater(len(names), 0)
        bad = [n for n in names if not re.fullmatch(r"[A-Za-z0-9_./<>:-]+", n) or re.search(r"/\d+$", n)]
        self.assertEqual(bad, [])


if __name__ == "__main__":
    SOURCE, BUILD, CTEST = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
