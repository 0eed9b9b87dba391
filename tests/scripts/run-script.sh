#!/usr/bin/env bash
# Runs one scenario script through the terminal front end with the sample
# server on 127.0.0.1:8765, the address the build's settings name, and stops
# the server afterwards.
#   run-script.sh SAMPLE-SERVER SITE-DIR VELMORA [VELMORA-OPTIONS...]
set -euo pipefail
server="$1" site="$2"
shift 2
port=8765
"$server" --port "$port" --root "$site" >/dev/null 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
"$@"
