# Sourced by bash scripts: start_sample_server SERVER SITE-DIR PORT LOG starts
# the sample server on 127.0.0.1:PORT over SITE-DIR, its output in LOG, and
# waits until it listens; it sets sample_server_pid. When the server cannot
# start (the port taken by another process, above all) it says why on standard
# error and returns 1; nothing is left running. stop_sample_server ends it.
start_sample_server() {
  local server="$1" site="$2" port="$3" log="$4"
  "$server" --port "$port" --root "$site" >"$log" 2>&1 &
  sample_server_pid=$!
  for _ in $(seq 200); do
    grep -q "^listening on " "$log" && return 0
    kill -0 "$sample_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  stop_sample_server
  if grep -q "cannot listen" "$log"; then
    echo "port $port on 127.0.0.1 is already taken by another process, so no sample server of this build" \
         "can listen there. Stop that process, or configure the build on another port (README, \"Settings of" \
         "the build\")." >&2
  else
    echo "the sample server did not start on 127.0.0.1:$port:" >&2
    cat "$log" >&2
  fi
  return 1
}

stop_sample_server() {
  [ -n "${sample_server_pid:-}" ] || return 0
  kill "$sample_server_pid" 2>/dev/null || true
  wait "$sample_server_pid" 2>/dev/null || true
  sample_server_pid=""
}
