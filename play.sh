#!/usr/bin/env bash
# Builds Zintra and starts it in its working directory (build/).
set -euo pipefail
cd "$(dirname "$0")"
cmake/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zintra
cd build
exec ./zintra
