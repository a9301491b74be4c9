#!/usr/bin/env bash
# The main job on a built-in input; grows with the suite.
set -euo pipefail
build=${1:-build}
echo "demo: nothing to run yet"
