#!/usr/bin/env bash
# Builds the game alone (the play preset: no tests, benchmarks or tools) and starts it in its working
# directory, build-play/.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
cmake/install_deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play
cd build-play
exec ./zintra
