#!/usr/bin/env bash
# Builds Zintra and starts it in its working directory (build/).
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
cmake/install_deps.sh play
cmake --preset default >/dev/null
cmake --build --preset default --target zintra
cd build
exec ./zintra
