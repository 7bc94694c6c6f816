#!/usr/bin/env bash
# Builds the program, lays out a local demo installation with a small
# database and starts the program in developer mode.
#
#   demo.sh [FOLDER] [--reset] [--ano YEAR]
#
# FOLDER defaults to $HOME/rerur-demo. --reset recreates the demo database.
# --ano opens another exercise than 2026 (its own database beside the other,
# the same client that many years earlier), one year per layout era.
# The database is opened with the embedded engine (no server needed).
#
# The embedded engine keeps its locks and temporary files in folders of the
# demo's own (FIREBIRD_LOCK, FIREBIRD_TMP below FOLDER/firebird), both when
# the database is made and for the program started here: the engine's default
# lock folder (/tmp/firebird) belongs to the firebird group, and the machine's
# own Firebird is left as it is.
#
# With MIRVA_DEMO_SQL=1 the script checks its arguments, writes the demo
# database's rows (everything loaded after tests/fixtures/schema.sql) to its
# output and ends, building and starting nothing: the tests load the demo
# database from it. With MIRVA_DEMO_CONSTRUIDO=1 it takes the program in the
# build folder as it is: no package is installed and nothing is built.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
REPO=$PWD
BUILD_DIR=${MIRVA_BUILD_DIR:-build}
YEAR=2026
DB_USER=${MIRVA_DB_USER:-VVSRVIW1}

# The exercise years the demo offers, one per layout era, and whether this
# program generates that era yet (1) or not (0). A year turns to 1 when its
# era's generator is built; rows only its layout reads go in
# tests/fixtures/demo-data-YEAR.sql. An older layout reads what the newer
# ones read and more, so an exercise takes the file of its year and those of
# every later year, each moved to it, the newest first.
declare -A LEIAUTE_PRONTO=([2026]=1 [2025]=1 [2023]=1 [2021]=1 [2019]=1)
anos_prontos=""
for a in $(printf '%s\n' "${!LEIAUTE_PRONTO[@]}" | sort); do
  if ((LEIAUTE_PRONTO[$a])); then
    anos_prontos+=${anos_prontos:+|}$a
  fi
done

demo=""
reset=0
uso="usage: $0 [FOLDER] [--reset] [--ano ${anos_prontos}]"
while (($#)); do
  case "$1" in
    --reset) reset=1 ;;
    --ano)
      shift
      ano=${1:-}
      if [[ ! $ano =~ ^[0-9]{4}$ || -z ${LEIAUTE_PRONTO[$ano]+x} ]]; then
        echo "$uso" >&2
        exit 2
      fi
      if ((!LEIAUTE_PRONTO[$ano])); then
        echo "demo: o leiaute SICAP do exercício $ano ainda não foi construído; a demonstração abre os exercícios ${anos_prontos//|/, }." >&2
        exit 2
      fi
      YEAR=$ano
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
engine_dir=$demo/firebird
data_dir=$demo/dados/
db_file=${data_dir}ARQ$YEAR/VELD$YEAR.FDB
schema=$REPO/tests/fixtures/schema.sql
demo_data=$REPO/tests/fixtures/demo-data.sql
# What only the layouts up to the chosen exercise's read: the files written
# for that year and for the later ones, the newest first (an older layout
# reads what the newer ones read, and its own columns and rows on top).
anos_dos_dados=()
for ((a = 2026; a >= YEAR; a--)); do
  if [[ -f $REPO/tests/fixtures/demo-data-$a.sql ]]; then
    anos_dos_dados+=("$a")
  fi
done
# What the printed reports read, loaded after the rows above.
reports_schema=$REPO/tests/fixtures/relatorios/esquema.sql
reports_data=$REPO/tests/fixtures/relatorios/demo.sql

# A script of the client's exercise 2026 moved to the chosen exercise: that
# year and the one before it move back together (a commitment of the year
# before stays one); older dates are history and stay as they are.
no_ano() {
  local k=$((2026 - YEAR))
  sed -e "s/2025/$((2025 - k))/g" -e "s/2026/$((2026 - k))/g" "$1"
}

# Runs a command on a script file that exists, ending its last statement's line.
se_existe() {
  if [[ -f "$2" ]]; then
    "$1" "$2"
    echo
  fi
}

# The suite's databases of the exercises up to 2020 are single-client
# installations from before the partitions: no partition table, and a script
# number the program reads as such. The demo has one client, so the partition
# columns it keeps are never asked for.
sem_particoes=0
if ((YEAR <= 2020)); then
  sem_particoes=1
fi

# The demo database's rows, loaded after the schema.
linhas_da_demo() {
  if [[ -f "$demo_data" ]]; then
    if ((sem_particoes)); then
      no_ano "$demo_data" | grep -v '^INSERT INTO TABDB '
    else
      no_ano "$demo_data"
    fi
    echo
    # The asset registry's columns that the asset file before the layout of
    # 2023 reads, as the oldest layout's test database adds them.
    if ((YEAR <= 2021)); then
      cat "$REPO/tests/fixtures/geradorantigo/patrimonio.sql"
      echo
    fi
    for a in "${anos_dos_dados[@]}"; do
      sed -e "s/$a/$YEAR/g" "$REPO/tests/fixtures/demo-data-$a.sql"
      echo
    done
  fi
  se_existe cat "$reports_schema"
  se_existe no_ano "$reports_data"
  if ((sem_particoes)); then
    echo "DROP TABLE TABDB;"
    echo "UPDATE VERSAO SET NROSCRIPT = 15000;"
  fi
}

if [[ ${MIRVA_DEMO_SQL:-} == 1 ]]; then
  linhas_da_demo
  exit 0
fi

# Text as a quoted SQL string literal.
sql_literal() {
  local s=${1//\'/\'\'}
  printf "'%s'" "$s"
}

if [[ ${MIRVA_DEMO_CONSTRUIDO:-} != 1 ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  ninja -C "$BUILD_DIR" mirva
fi
dev_switch=$(sed -n 's/^MIRVA_DEV_SWITCH:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")

# The program reads VELD.INI from its own folder (symbolic links resolve to
# the build folder), so it gets a copy of the executable.
mkdir -p "$bin_dir" "$(dirname "$db_file")"
mkdir -p -m 700 "$engine_dir" "$engine_dir/lock" "$engine_dir/tmp"
export FIREBIRD_LOCK=$engine_dir/lock FIREBIRD_TMP=$engine_dir/tmp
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
    linhas_da_demo
    echo "COMMIT;"
    # isql reads its input in the shell's character type: without a locale
    # it would drop every accented letter of the rows.
  } | LC_ALL=C.UTF-8 isql-fb -q -bail -ch UTF8; then
    rm -f "$db_file"
    echo "demo: creating the database failed" >&2
    exit 1
  fi
fi

# The court's revenue codes lie in the table-definitions folder: a run does not
# start without the file, and the revenue-deductions window picks its codes
# from it. The demo ships the codes of its deductions; the list without fields
# an earlier demo laid out gives way to it.
receitas=${data_dir}DAVADI/MIRVA_RECEITAS_2013.XML
if [[ ! -f "$receitas" ]] || grep -q '<FIELDS/>' "$receitas"; then
  mkdir -p "$(dirname "$receitas")"
  install -m 644 "$REPO/tests/fixtures/demo-receitas.xml" "$receitas"
fi

# The fiscal goals of the budget guidelines law, which the budget remittance
# reads from the file the planning module leaves in the exercise's folder.
metas=${data_dir}ARQ$YEAR/LDOMETAS.XML
if [[ ! -f "$metas" ]]; then
  install -m 644 "$REPO/tests/fixtures/demo-ldometas.xml" "$metas"
fi

cd "$bin_dir"
echo "demo: starting $bin_dir/mirva in developer mode (engine folders in $engine_dir)"
if [[ -z "${DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "demo: DISPLAY is empty; running under xvfb-run (the window is not visible)"
  exec xvfb-run -a ./mirva x "$dev_switch"
fi
exec ./mirva x "$dev_switch"
