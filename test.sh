#!/usr/bin/env bash
# Builds Zintra and runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
cmake/install_deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)"
