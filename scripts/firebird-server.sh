#!/usr/bin/env bash
# Runs a local Firebird 3 server for the tests, reachable only on 127.0.0.1.
#
#   firebird-server.sh start   configure users, start the server, wait for the port
#   firebird-server.sh stop    stop the server that "start" launched
#   firebird-server.sh status  exit 0 when a server answers on 127.0.0.1:3050
#
# Environment:
#   MIRVA_TEST_SYSDBA_PASSWORD  SYSDBA password set on start (default below)
#   MIRVA_DB_USER               the suite's database user (default VVSRVIW1)
#   MIRVA_DB_PASSWORD           its password (default tovu)
#   MIRVA_FB_PID_FILE           where the server's PID is kept
set -euo pipefail

HOST=127.0.0.1
PORT=3050
CONF=/etc/firebird/3.0/firebird.conf
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER_BIN=/usr/sbin/firebird
PID_FILE=${MIRVA_FB_PID_FILE:-/tmp/mirva-firebird.pid}
LOG_FILE=${PID_FILE%.pid}.log
START_TIMEOUT=30
STOP_TIMEOUT=30

# The server must run as root so that it can open the database files the
# tests create; the configuration lives under /etc and /var/lib as well.
if [[ $(id -u) -ne 0 ]]; then
  exec sudo --preserve-env=MIRVA_TEST_SYSDBA_PASSWORD,MIRVA_DB_USER,MIRVA_DB_PASSWORD,MIRVA_FB_PID_FILE \
    bash "$0" "$@"
fi

log() { echo "firebird-server: $*" >&2; }

port_answers() {
  timeout 2 bash -c "exec 3<>/dev/tcp/$HOST/$PORT" 2>/dev/null
}

# PID of the server this script started, when it is still alive.
our_pid() {
  [[ -s "$PID_FILE" ]] || return 1
  local pid
  pid=$(<"$PID_FILE")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == firebird ]] || return 1
  echo "$pid"
}

db_user() { echo "${MIRVA_DB_USER:-VVSRVIW1}"; }
db_password() { echo "${MIRVA_DB_PASSWORD:-tovu}"; }

# The server's version through the services API, logging in as the suite's
# user (the password goes through the environment, not the command line).
server_version() {
  ISC_USER=$(db_user) ISC_PASSWORD=$(db_password) \
    timeout 10 fbsvcmgr "$HOST/$PORT:service_mgr" info_server_version 2>/dev/null |
    sed -n 's/^Server version: //p'
}

# Text as a quoted SQL string literal.
sql_literal() {
  local s=${1//\'/\'\'}
  printf "'%s'" "$s"
}

configure_bind_address() {
  local line="RemoteBindAddress = $HOST"
  if grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$CONF"; then
    sed -i -E "s|^[[:space:]]*RemoteBindAddress[[:space:]]*=.*$|$line|" "$CONF"
  else
    printf '\n%s\n' "$line" >>"$CONF"
  fi
}

# Users live in the security database; the embedded engine writes them while
# no server holds that file.
configure_users() {
  local sysdba_password=${MIRVA_TEST_SYSDBA_PASSWORD:-masterkey}
  local db_user db_password
  db_user=$(db_user)
  db_password=$(db_password)
  if [[ ! "$db_user" =~ ^[A-Za-z][A-Za-z0-9_]{0,30}$ ]]; then
    log "MIRVA_DB_USER must be a plain identifier (letters, digits, _)"
    exit 2
  fi
  isql-fb -q -bail -user SYSDBA "$SECURITY_DB" <<SQL
CREATE OR ALTER USER SYSDBA PASSWORD $(sql_literal "$sysdba_password");
CREATE OR ALTER USER $db_user PASSWORD $(sql_literal "$db_password");
GRANT CREATE DATABASE TO USER $db_user;
COMMIT;
SQL
}

start() {
  if port_answers; then
    if [[ -z "$(server_version)" ]]; then
      log "a server answers on $HOST:$PORT but does not accept user $(db_user); stop it first"
      exit 1
    fi
    log "reusing the server that answers on $HOST:$PORT"
    return 0
  fi
  local pid
  if pid=$(our_pid); then
    log "server $pid from an earlier run does not answer; stopping it"
    stop
  fi

  configure_bind_address
  configure_users

  mkdir -p "$(dirname "$PID_FILE")"
  setsid "$SERVER_BIN" </dev/null >>"$LOG_FILE" 2>&1 &
  pid=$!
  echo "$pid" >"$PID_FILE"

  local waited=0
  until port_answers; do
    if ! kill -0 "$pid" 2>/dev/null; then
      log "server exited during start-up; see $LOG_FILE"
      tail -n 20 "$LOG_FILE" >&2 || true
      rm -f "$PID_FILE"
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
  log "started server $pid on $HOST:$PORT ($(server_version))"
}

stop() {
  local pid
  if ! pid=$(our_pid); then
    rm -f "$PID_FILE"
    log "no server started by this script is running"
    return 0
  fi
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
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
  local pid=""
  pid=$(our_pid) || true
  if port_answers; then
    local version
    version=$(server_version)
    if [[ -n "$pid" ]]; then
      echo "running on $HOST:$PORT (pid $pid, started by this script) ${version:-version unknown}"
    else
      echo "running on $HOST:$PORT (not started by this script) ${version:-version unknown}"
    fi
    return 0
  fi
  if [[ -n "$pid" ]]; then
    echo "process $pid is alive but does not answer on $HOST:$PORT"
  else
    echo "stopped"
  fi
  return 3
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *)
    echo "usage: $0 start|stop|status" >&2
    exit 2
    ;;
esac
