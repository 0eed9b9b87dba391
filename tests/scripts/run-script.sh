#!/usr/bin/env bash
# Runs one scenario script through the terminal front end with a sample server
# of its own on 127.0.0.1:PORT, the port the build's settings name, and stops
# the server afterwards. When it cannot start that server (the port taken by
# another process) it runs nothing and ends with status 3: a script never runs
# against a server it did not start.
#   run-script.sh SAMPLE-SERVER SITE-DIR PORT VELMORA [VELMORA-OPTIONS...]
set -euo pipefail
server="$1" site="$2" port="$3"
shift 3
source "$(dirname "$0")/../../tools/sample-server/sample-server.sh"
log="$(mktemp)"
trap 'stop_sample_server; rm -f "$log"' EXIT
if ! start_sample_server "$server" "$site" "$port" "$log"; then
  echo "run-script.sh: not running the script" >&2
  exit 3
fi
"$@"
