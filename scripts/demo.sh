#!/usr/bin/env bash
# Builds the program, lays out a local demo installation with a small
# database and starts the program in developer mode.
#
#   demo.sh [FOLDER] [--reset] [--ano 2025]
#
# FOLDER defaults to $HOME/rerur-demo. --reset recreates the demo database.
# --ano 2025 opens the exercise 2025 instead of 2026 (its own database beside
# the other, the same client a year earlier), which the 2025 layout serves.
# The database is opened with the embedded engine (no server needed).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
REPO=$PWD
BUILD_DIR=${MIRVA_BUILD_DIR:-build}
YEAR=2026
DB_USER=${MIRVA_DB_USER:-VVSRVIW1}

demo=""
reset=0
uso="usage: $0 [FOLDER] [--reset] [--ano 2025|2026]"
while (($#)); do
  case "$1" in
    --reset) reset=1 ;;
    --ano)
      shift
      case "${1:-}" in
        2025 | 2026) YEAR=$1 ;;
        *) echo "$uso" >&2; exit 2 ;;
      esac
      ;;
    -*) echo "$uso" >&2; exit 2 ;;
    *) demo=$1 ;;
  esac
  shift
done
demo=$(realpath -m -- "${demo:-$HOME/rerur-demo}")
if [[ "$demo" =~ [[:cntrl:]] ]]; then
  echo "demo: the folder name must not contain control characters" >&2
  exit 2
fi

bin_dir=$demo/bin
data_dir=$demo/dados/
db_file=${data_dir}ARQ$YEAR/VELD$YEAR.FDB
schema=$REPO/tests/fixtures/schema.sql
demo_data=$REPO/tests/fixtures/demo-data.sql
# The exercise 2025: the same client a year earlier, plus what only the 2025
# layout reads.
demo_data_2025=$REPO/tests/fixtures/demo-data-2025.sql
# What the printed reports read, loaded after the rows above.
reports_schema=$REPO/tests/fixtures/relatorios/esquema.sql
reports_data=$REPO/tests/fixtures/relatorios/demo.sql

# Text as a quoted SQL string literal.
sql_literal() {
  local s=${1//\'/\'\'}
  printf "'%s'" "$s"
}

bash scripts/install-deps.sh

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$BUILD_DIR" mirva
dev_switch=$(sed -n 's/^MIRVA_DEV_SWITCH:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")

# The program reads VELD.INI from its own folder (symbolic links resolve to
# the build folder), so it gets a copy of the executable.
mkdir -p "$bin_dir" "$(dirname "$db_file")"
install -m 755 "$BUILD_DIR/src/app/mirva" "$bin_dir/mirva"

# The suite's settings files are Windows-1252 text.
printf '[VELD]\r\nAno=%s\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%s\r\n' "$YEAR" "$data_dir" |
  iconv -f UTF-8 -t WINDOWS-1252 >"$bin_dir/VELD.INI"

if ((reset)); then
  rm -f "$db_file"
fi
if [[ ! -e "$db_file" ]]; then
  if [[ ! -f "$schema" ]]; then
    echo "demo: $schema is missing; cannot create the demo database" >&2
    exit 1
  fi
  echo "demo: creating $db_file"
  # Owned by the suite's database user, which the program attaches as.
  if ! {
    echo "CREATE DATABASE $(sql_literal "$db_file") USER $(sql_literal "$DB_USER") DEFAULT CHARACTER SET WIN1252;"
    cat "$schema"
    echo
    if [[ -f "$demo_data" ]]; then
      if [[ $YEAR == 2025 ]]; then
        sed -e 's/2025/2024/g' -e 's/2026/2025/g' "$demo_data"
        echo
        cat "$demo_data_2025"
      else
        cat "$demo_data"
      fi
      echo
    fi
    for f in "$reports_schema" "$reports_data"; do
      if [[ -f "$f" ]]; then
        cat "$f"
        echo
      fi
    done
    echo "COMMIT;"
  } | isql-fb -q -bail -ch UTF8; then
    rm -f "$db_file"
    echo "demo: creating the database failed" >&2
    exit 1
  fi
fi

# The court's revenue codes lie in the table-definitions folder; a run does not
# start without the file. The demo ships an empty list.
receitas=${data_dir}DAVADI/MIRVA_RECEITAS_2013.XML
if [[ ! -f "$receitas" ]]; then
  mkdir -p "$(dirname "$receitas")"
  printf '<?xml version="1.0" standalone="yes"?>\r\n<DATAPACKET Version="2.0"><METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA/></DATAPACKET>\r\n' >"$receitas"
fi

cd "$bin_dir"
echo "demo: starting $bin_dir/mirva in developer mode"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "demo: DISPLAY is empty; running under xvfb-run (the window is not visible)"
  exec xvfb-run -a ./mirva x "$dev_switch"
fi
exec ./mirva x "$dev_switch"
