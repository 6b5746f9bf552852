#!/usr/bin/env bash
# Installs what the build needs, builds, and runs VESK or its test suite.
#   ./dev.sh run [vesk parameters...]   the Linux program, on the current directory by default
#   ./dev.sh test                       the format check, every test of both builds (the Windows
#                                       one under Wine), the Debian package installed and run,
#                                       every test again under AddressSanitizer and
#                                       UndefinedBehaviorSanitizer, and each fuzz target for a few
#                                       seconds
#   ./dev.sh bench [bench/run.py options] VESK against du, find and Wine's dir (bench/run.py)
set -euo pipefail
cd "$(dirname "$0")"

NATIVE_PACKAGES=(cmake make g++ libgtest-dev python3 python3-pyte attr)
CHECK_PACKAGES=(clang libclang-rt-dev valgrind clang-format dpkg-dev bsdutils)
BENCH_PACKAGES=(time strace)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 libwine fonts-wine tmux)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_native() {
  cmake --preset native >/dev/null
  cmake --build --preset native
}

build_windows() {
  cmake --preset windows >/dev/null
  cmake --build --preset windows
}

# Every tracked C++ file as clang-format (.clang-format) writes it.
check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# The Debian package of the Linux build: unpacked into a scratch root, it
# holds the program and its manual page, and the program it installed runs
# (in a terminal of its own: it needs one) and shows its help screen.
check_package() {
  (cd build/native && cpack -G DEB >/dev/null)
  local deb root out status=0
  deb=$(ls build/native/vesk_*.deb)
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  local man=no
  [[ -f $root/usr/share/man/man1/vesk.1 ]] && man=yes
  out=$(setsid script -qec "$root/usr/bin/vesk /?" /dev/null </dev/null) || status=$?
  rm -rf "$root"
  # The first line of the help screen, after the cursor-position request the
  # program sends at start.
  out=$(printf '%s' "$out" | tr -d '\r' | sed 's/\x1b\[6n//' | head -n 1)
  if [[ $man != yes ]]; then
    echo "the package holds no manual page" >&2
    return 1
  fi
  if [[ $status -ne 1 || $out != "VESK : visualizza informazioni riassuntive sui files indicati e la loro unita'" ]]; then
    echo "the installed program does not run as it should: status $status, first line: $out" >&2
    return 1
  fi
  echo "Package $(basename "$deb"): installs vesk and its manual page, and runs"
}

case "${1:-}" in
  run)
    shift
    install_missing "${NATIVE_PACKAGES[@]}"
    build_native >/dev/null
    exec build/native/vesk "$@"
    ;;
  test)
    install_missing "${NATIVE_PACKAGES[@]}" "${CHECK_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    check_format
    build_native
    ctest --preset native
    check_package
    # The same tests with memory and undefined-behaviour checks on.
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ctest --preset sanitize
    # Every fuzz target, about a minute in all.
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz
    fuzz/run_short.sh build/fuzz
    # The Windows program, cross-built, its unit tests and the same end-to-end
    # suite under Wine.
    build_windows
    ctest --preset windows
    ;;
  bench)
    shift
    install_missing "${NATIVE_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    build_native >/dev/null
    build_windows >/dev/null
    exec python3 bench/run.py --wine "$@"
    ;;
  *)
    echo "usage: $0 run [parameters...] | test | bench [options]" >&2
    exit 2
    ;;
esac
