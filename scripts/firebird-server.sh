#!/usr/bin/env bash
# Runs a Firebird 3 server of the tests' own: the system's server program,
# started from a folder that this script lays out and owns (its own
# firebird.conf, port, security database, lock and temporary folders), as the
# user who runs the script. The machine's own Firebird, its configuration and
# its security database are never read for users nor written, and a server
# this script did not start is never stopped or reused.
#
#   firebird-server.sh start   lay out the folder, start the server, wait for it
#   firebird-server.sh stop    stop the server that "start" launched from the folder
#   firebird-server.sh status  exit 0 when that server runs and answers
#   firebird-server.sh env     the variables that point the tests at that server,
#                              as shell assignments (for eval)
#
# Environment:
#   MIRVA_TEST_FB_DIR           the server's folder (default: firebird-test in the
#                               build folder, MIRVA_BUILD_DIR or build)
#   MIRVA_TEST_FB_PORT          its port, on 127.0.0.1 only (default 3055)
#   MIRVA_DB_USER               the suite's database user (default VVSRVIW1)
#   MIRVA_DB_PASSWORD           its password (default tovu)
#   MIRVA_TEST_SYSDBA_PASSWORD  SYSDBA's password on this server; by default a
#                               random one, kept nowhere (nothing here needs it)
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HOST=127.0.0.1
PORT=${MIRVA_TEST_FB_PORT:-3055}
build_dir=${MIRVA_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$REPO/$build_dir
DIR=$(realpath -m -- "${MIRVA_TEST_FB_DIR:-$build_dir/firebird-test}")
SERVER_BIN=/usr/sbin/firebird
PID_FILE=$DIR/firebird.pid
OUT_FILE=$DIR/firebird.out
# Marks the folder as this script's, so that laying it out anew never
# deletes anything of somebody else's.
MARK_FILE=$DIR/.mirva-test-firebird
START_TIMEOUT=30
STOP_TIMEOUT=30

log() { echo "firebird-server: $*" >&2; }

db_user() { echo "${MIRVA_DB_USER:-VVSRVIW1}"; }
db_password() { echo "${MIRVA_DB_PASSWORD:-tovu}"; }

check_settings() {
  if [[ ! $PORT =~ ^[0-9]{1,5}$ ]] || ((10#$PORT < 1 || 10#$PORT > 65535)); then
    log "MIRVA_TEST_FB_PORT must be a port number (1 to 65535), not '$PORT'"
    exit 2
  fi
  PORT=$((10#$PORT))
  if [[ ! "$(db_user)" =~ ^[A-Za-z][A-Za-z0-9_]{0,30}$ ]]; then
    log "MIRVA_DB_USER must be a plain identifier (letters, digits, _)"
    exit 2
  fi
  if [[ "$DIR" =~ [[:cntrl:]] ]]; then
    log "the server's folder name must not contain control characters"
    exit 2
  fi
}

# The system's Firebird files the folder points at: the engine's plugins,
# its character sets and its messages.
system_root() {
  local d
  for d in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird; do
    if [[ -f $d/firebird.msg && -d $d/plugins && -d $d/intl ]]; then
      echo "$d"
      return 0
    fi
  done
  log "no Firebird 3 installation found (run scripts/install-deps.sh)"
  exit 1
}

# The environment that makes a Firebird program (server, isql, the tests'
# embedded engine) take this folder as its root, its locks and its temporary files.
FB_ENV=("FIREBIRD=$DIR" "FIREBIRD_LOCK=$DIR/lock" "FIREBIRD_TMP=$DIR/tmp")

port_answers() {
  timeout 2 bash -c "exec 3<>/dev/tcp/$HOST/$PORT" 2>/dev/null
}

# Whether a process lives (a zombie waiting for its parent does not).
alive() {
  local state
  state=$(sed -n 's/^.*) \(.\).*$/\1/p' 2>/dev/null <"/proc/$1/stat") || return 1
  [[ -n $state && $state != Z ]]
}

# PID of the server this script started from this folder, while it lives.
# A PID that now names another process (the number reused, or a server of
# another folder) is not ours.
our_pid() {
  [[ -s "$PID_FILE" ]] || return 1
  local pid
  pid=$(<"$PID_FILE")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == firebird ]] || return 1
  tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -Fqx "FIREBIRD=$DIR" || return 1
  echo "$pid"
}

# The server's version through the services API, logging in as the suite's
# user (the password goes through the environment, not the command line).
server_version() {
  env -u FIREBIRD -u FIREBIRD_LOCK -u FIREBIRD_TMP \
    ISC_USER="$(db_user)" ISC_PASSWORD="$(db_password)" \
    timeout 10 fbsvcmgr "$HOST/$PORT:service_mgr" info_server_version 2>/dev/null |
    sed -n 's/^Server version: //p'
}

# Text as a quoted SQL string literal.
sql_literal() {
  local s=${1//\'/\'\'}
  printf "'%s'" "$s"
}

port_taken() {
  log "port $PORT on $HOST is taken by another program; choose a free one with MIRVA_TEST_FB_PORT"
  exit 1
}

# The folder anew: configuration, links to the system's engine files, an
# empty lock and temporary folder, a security database with its users.
lay_out() {
  if [[ -e "$DIR" && ! -f "$MARK_FILE" ]] && [[ ! -d "$DIR" || -n "$(ls -A "$DIR")" ]]; then
    log "$DIR holds files this script did not make; choose another folder with MIRVA_TEST_FB_DIR"
    exit 1
  fi
  local root
  root=$(system_root)
  mkdir -p "$DIR"
  touch "$MARK_FILE"
  rm -rf "$DIR/lock" "$DIR/tmp" "$DIR/intl" "$DIR/security3.fdb" "$DIR/firebird.conf" "$DIR/databases.conf"
  mkdir -p "$DIR/lock" "$DIR/tmp" "$DIR/intl"
  ln -sfn "$root/firebird.msg" "$DIR/firebird.msg"
  ln -sfn "$root/plugins" "$DIR/plugins"
  ln -sfn "$root/lib" "$DIR/lib"
  # The engine loads its character sets only from a module file in the
  # intl folder of its root: a link to the system's file is not taken.
  cp "$root/intl/libfbintl.so" "$DIR/intl/"
  : >"$DIR/databases.conf"
  # SuperServer, as the system's default: it holds each database file
  # exclusively, so a test's embedded attachment and the server never
  # write one file at the same time.
  cat >"$DIR/firebird.conf" <<CONF
RemoteServicePort = $PORT
RemoteBindAddress = $HOST
ServerMode = Super
SecurityDatabase = $DIR/security3.fdb
UdfAccess = None
CONF

  local sysdba_password=${MIRVA_TEST_SYSDBA_PASSWORD:-}
  if [[ -z $sysdba_password ]]; then
    sysdba_password=$(od -An -N18 -tx1 /dev/urandom | tr -d ' \n')
  fi
  local user
  user=$(db_user)
  # The embedded engine writes the new security database; the passwords
  # reach isql through its input, never its command line.
  env -u ISC_USER -u ISC_PASSWORD "${FB_ENV[@]}" isql-fb -q -bail >"$DIR/isql.out" 2>&1 <<SQL || {
CREATE DATABASE $(sql_literal "$DIR/security3.fdb") USER 'SYSDBA';
CREATE USER SYSDBA PASSWORD $(sql_literal "$sysdba_password");
CREATE USER $user PASSWORD $(sql_literal "$(db_password)");
GRANT CREATE DATABASE TO USER $user;
COMMIT;
SQL
    log "could not create the server's security database:"
    cat "$DIR/isql.out" >&2
    exit 1
  }
  rm -f "$DIR/isql.out"
}

start() {
  check_settings
  local pid
  if pid=$(our_pid); then
    if port_answers && [[ -n "$(server_version)" ]]; then
      log "server $pid from $DIR already runs on $HOST:$PORT"
      return 0
    fi
    log "server $pid from an earlier run does not answer on $HOST:$PORT; stopping it"
    stop
  fi
  if port_answers; then
    port_taken
  fi

  lay_out
  env "${FB_ENV[@]}" setsid "$SERVER_BIN" </dev/null >>"$OUT_FILE" 2>&1 &
  pid=$!
  echo "$pid" >"$PID_FILE"

  local waited=0 version=""
  until port_answers && version=$(server_version) && [[ -n $version ]]; do
    if ! alive "$pid"; then
      rm -f "$PID_FILE"
      # Taken between the check above and the server's bind.
      if port_answers; then
        port_taken
      fi
      log "server exited during start-up; see $OUT_FILE"
      tail -n 20 "$OUT_FILE" >&2 || true
      exit 1
    fi
    if ((waited >= START_TIMEOUT * 10)); then
      log "server $pid does not answer on $HOST:$PORT after ${START_TIMEOUT}s"
      stop
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  log "started server $pid on $HOST:$PORT from $DIR ($version)"
}

stop() {
  local pid
  if ! pid=$(our_pid); then
    if [[ -f "$MARK_FILE" ]]; then
      rm -f "$PID_FILE"
    fi
    log "no server of $DIR is running"
    return 0
  fi
  kill -TERM "$pid"
  local waited=0
  while alive "$pid"; do
    if ((waited >= STOP_TIMEOUT * 10)); then
      log "server $pid ignored TERM for ${STOP_TIMEOUT}s; killing it"
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$PID_FILE"
  log "stopped server $pid"
}

status() {
  check_settings
  local pid
  if ! pid=$(our_pid); then
    echo "stopped"
    return 3
  fi
  if port_answers; then
    local version
    version=$(server_version)
    echo "running on $HOST:$PORT (pid $pid, folder $DIR) ${version:-version unknown}"
    return 0
  fi
  echo "process $pid is alive but does not answer on $HOST:$PORT"
  return 3
}

print_env() {
  check_settings
  printf 'export MIRVA_TEST_FB_SERVER=%q\n' "$HOST/$PORT"
  local v
  for v in "${FB_ENV[@]}"; do
    printf 'export %s=%q\n' "${v%%=*}" "${v#*=}"
  done
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  env) print_env ;;
  *)
    echo "usage: $0 start|stop|status|env" >&2
    exit 2
    ;;
esac
