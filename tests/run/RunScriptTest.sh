#!/bin/sh
# ./run as a user sees it: one line while it builds, the build's output
# only when the build fails, and the whole log kept under build/. The
# package check, CMake and CTest are stand-ins that say what they did.
set -eu
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/run" "$work/run"
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*"
i=0
while [ $i -lt 40 ]; do echo "[$i/40] Building CXX object"; i=$((i + 1)); done
if [ -n "${STUB_BUILD_FAILS:-}" ]; then echo "error: the stand-in build broke"; exit 1; fi
STUB
cat >"$work/bin/ctest" <<'STUB'
#!/bin/sh
echo "100% tests passed, 0 tests failed out of 3"
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake" "$work/bin/ctest"

fail() {
    echo "FAILED: $1" >&2
    printf '%s\n' "$2" >&2
    exit 1
}

out=$(PATH="$work/bin:$PATH" "$work/run" test 2>&1) || fail "a good build and test run ended in failure" "$out"
expected="Building ORVEN (default; log in build/default.log)...
100% tests passed, 0 tests failed out of 3"
[ "$out" = "$expected" ] || fail "a good build printed more than one line before the tests' summary" "$out"
grep -q "Building CXX object" "$work/build/default.log" || fail "the log lacks the build's output" ""

status=0
out=$(STUB_BUILD_FAILS=1 PATH="$work/bin:$PATH" "$work/run" test 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a failed build ended with status 0" "$out"
case "$out" in
*"error: the stand-in build broke"*"its whole log is in build/default.log"*) ;;
*) fail "a failed build did not show its output and where the log is" "$out" ;;
esac
case "$out" in
*"100% tests passed"*) fail "the tests ran after a failed build" "$out" ;;
esac
echo "run script: ok"
