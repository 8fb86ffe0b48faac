#!/usr/bin/env bash
# `make test-web`: plays build/web in headless Chromium (Debian's) through
# playwright-core, installed from the npm registry into build/web-test.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$root/build/web-test
mkdir -p "$work"
if ! command -v npm >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi
# The client library only: the browser is the system's, never downloaded by it.
if [ ! -f "$work/node_modules/playwright-core/package.json" ] ||
   ! cmp -s "$root/tests/web/package.json" "$work/package.json"; then
  cp "$root/tests/web/package.json" "$work/package.json"
  (cd "$work" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-package-lock --no-audit --no-fund --silent)
fi
NODE_PATH=$work/node_modules node "$root/tests/web/play.cjs" "$root/build/web" "$@"
