#!/usr/bin/env bash
# Builds the game and its local server, starts the server and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset play >/dev/null
cmake --build --preset play
build=build/play
data="${XDG_DATA_HOME:-$HOME/.local/share}/quillmar-of-varnel"
mkdir -p "$data"
server_pid=""
if [ -x "$build/server/quillmar-server" ]; then
  "$build/server/quillmar-server" --db "$data/server.sqlite" &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true' EXIT
fi
if [ -x "$build/src/quillmar" ]; then
  "$build/src/quillmar" "$@"
elif [ -n "$server_pid" ]; then
  wait "$server_pid"
fi
