#!/usr/bin/env bash
# Installs what is missing, builds, and runs the heart edition on a picture (the shipped
# sample unless one is given). Without a display it runs on the headless backend.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
picture=${1:-samples/harbour.jpg}
exec build/release/app/pipsnip-heart "$picture"
