#!/usr/bin/env bash
# Checks of what the tool's users get: the installed files, the man page, the .deb and the
# Windows .zip. Each check is one mode; a check that cannot run here exits 77 (skipped) with
# the reason.
#
#   install_checks.sh installed-files BUILD_DIR SOURCE_DIR WORK_DIR VERSION
#   install_checks.sh man-page        SOURCE_DIR VERSION
#   install_checks.sh documents       SOURCE_DIR OPTION_NAMES
#   install_checks.sh worked-example  TOOL SOURCE_DIR WORK_DIR
#   install_checks.sh deb             BUILD_DIR SOURCE_DIR WORK_DIR VERSION
#   install_checks.sh windows-zip     SOURCE_DIR WORK_DIR VERSION MINGW_CXX [WINE]
set -uo pipefail

failed=0
fail() { echo "FAILED: $*"; failed=1; }
skip() { echo "SKIPPED: $*"; exit 77; }
finish() { [ "$failed" -eq 0 ] && echo "all checks passed"; exit "$failed"; }

# Compares two texts line by line and shows both when they differ.
same_lines() {
  local what=$1 got=$2 expected=$3
  if [ "$got" != "$expected" ]; then
    fail "$what"
    echo "--- expected:"; printf '%s\n' "$expected"
    echo "--- got:"; printf '%s\n' "$got"
  fi
}

# Runs EXECUTABLE (through RUNNER, when given) on the example print-out in a fresh directory and
# compares console, exit status and results file with the example's.
runs_the_example() {
  local what=$1 directory=$2 source=$3; shift 3
  mkdir -p "$directory"
  cp "$source/examples/PRINT.TXT" "$directory/PRINT.TXT"
  local status=0
  (cd "$directory" && "$@" > console.txt 2> errors.txt) || status=$?
  [ "$status" -eq 0 ] || fail "$what: the example run exited with $status"
  same_lines "$what: example console" "$(tr -d '\r' < "$directory/console.txt")" \
    "$(printf 'Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\nDONE')"
  cmp -s "$directory/TORNEVIX.TXT" "$source/examples/TORNEVIX.TXT" \
    || fail "$what: the example's results file differs from examples/TORNEVIX.TXT"
}

version_prints() {
  local what=$1 expected=$2; shift 2
  local got status=0
  got=$("$@" 2> /dev/null) || status=$?
  [ "$status" -eq 0 ] || fail "$what: --version exited with $status"
  same_lines "$what: --version" "$(printf '%s' "$got" | tr -d '\r')" "$expected"
}

# The regular files and links under DIRECTORY, relative to it, sorted.
files_under() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# The failure numbers the tool defines, one a line, sorted.
failure_numbers() {
  sed -n '/^enum class failure_number/,/^};/s/.*= *\([0-9][0-9]*\),.*/\1/p' \
    "$1/src/reading/record/failure.hpp" | LC_ALL=C sort -n
}

# The options the command line takes, one a line, sorted: every name in the tool's table of
# options (src/cli/options.cpp), as OPTION_NAMES (tests/install/option_names.cpp) prints them.
options_taken() { "$1" | LC_ALL=C sort -u; }

# OPTION as a pattern (grep -E) that does not match inside a longer option: --report is not
# found in --report-x, nor -o in --output.
option_pattern() { printf '%s' "$1" | sed 's/[].[*^$+?(){}|\\]/\\&/g'; }

mode=${1:-}
shift || true
case "$mode" in
  installed-files)
    build=$1 source=$2 work=$3 version=$4
    rm -rf "$work" && mkdir -p "$work"
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 \
      || { cat "$work/install.log"; fail "cmake --install failed"; finish; }
    same_lines "installed files" "$(files_under "$prefix")" \
      "$(printf 'bin/tornevix\nshare/man/man1/tornevix.1')"
    [ -x "$prefix/bin/tornevix" ] || fail "bin/tornevix is not executable"
    cmp -s "$prefix/share/man/man1/tornevix.1" "$source/man/tornevix.1" \
      || fail "the installed man page differs from man/tornevix.1"
    version_prints "installed tool" "tornevix $version" "$prefix/bin/tornevix" --version
    runs_the_example "installed tool" "$work/example" "$source" "$prefix/bin/tornevix"
    finish
    ;;

  man-page)
    source=$1 version=$2
    page="$source/man/tornevix.1"
    command -v groff > /dev/null || skip "groff is not installed (Debian package groff-base)"
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff exited with $?"
    [ -z "$warnings" ] || { fail "groff warns about the man page"; printf '%s\n' "$warnings"; }
    if command -v man > /dev/null; then
      warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null) || fail "man exited with $?"
      [ -z "$warnings" ] || { fail "man warns about the man page"; printf '%s\n' "$warnings"; }
    fi
    grep -q "^\.TH TORNEVIX 1 [^ ]* \"tornevix $version\"" "$page" \
      || fail "the .TH line does not carry version $version"
    same_lines "man page sections" "$(sed -n 's/^\.SH //p' "$page" | tr -d '"')" \
      "$(printf 'NAME\nSYNOPSIS\nDESCRIPTION\nOPTIONS\nLAYOUTS\nFILES\nEXIT STATUS\nEXAMPLES')"
    # Every line of the page as a user reads it fits an 80-column terminal.
    wide=$(groff -man -Tascii -rLL=78n -P-cbou "$page" 2>/dev/null | awk 'length > 80')
    [ -z "$wide" ] || { fail "rendered lines wider than 80 columns"; printf '%s\n' "$wide"; }
    finish
    ;;

  documents)
    # The man page and the README name exactly the failure numbers the tool has, and every
    # option it takes.
    source=$1 option_names=$2
    page="$source/man/tornevix.1"
    readme="$source/README.md"
    expected_numbers=$(failure_numbers "$source")
    [ -n "$expected_numbers" ] || { fail "no failure numbers found in reading/record/failure.hpp"; finish; }
    # The man page: the tags of EXIT STATUS (the lines after .TP) other than 0, 1, 2 and N.
    man_numbers=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page" \
      | awk 'tag { print } { tag = /^\.TP/ }' | grep -E '^[0-9]+(, [0-9]+)*$' \
      | tr ',' '\n' | tr -d ' ' | grep -vxE '0|1|2' | LC_ALL=C sort -n)
    same_lines "failure numbers in the man page's EXIT STATUS" "$man_numbers" "$expected_numbers"
    # The README: the first cells of the rows of its failure table.
    readme_numbers=$(sed -n '/^## Failure numbers/,/^## /p' "$readme" \
      | sed -n 's/^| *\([0-9][0-9, ]*[0-9]\|[0-9]\) *|.*/\1/p' | tr ',' '\n' | tr -d ' ' \
      | LC_ALL=C sort -n)
    same_lines "failure numbers in the README's failure table" "$readme_numbers" "$expected_numbers"
    # The README lists every JSON key of the fixed columns, in code.
    keys=$(sed -n '/fixed_json_keys{/,/};/p' "$source/src/table/fixed_columns.hpp" \
      | grep -o '"[a-z_]*"' | tr -d '"')
    [ "$(printf '%s\n' "$keys" | grep -c .)" -eq 41 ] || fail "not 41 JSON keys found in table/fixed_columns.hpp"
    for key in $keys; do
      grep -qF -- "\`$key\`" "$readme" || fail "the README does not list the JSON key $key"
    done
    options=$(options_taken "$option_names") || fail "$option_names failed"
    [ -n "$options" ] || { fail "no option names from $option_names"; finish; }
    # The table's names as the command line takes them: long and short names, the end of the
    # options, and each choice as --name=CHOICE.
    for known in --help -h -- --decimal-comma -o --output -j --jobs --format=jsonl --numbers=wide \
                 --report --report-x --layout=auto --layout=classic; do
      grep -qxF -- "$known" <<< "$options" || fail "the table of options does not name $known"
    done
    # The man page's OPTIONS as text: \- as -, font changes (\fB, \fI, \fR, \fP) left out.
    man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
    readme_options=$(sed -n '/^## Command line/,/^## /p' "$readme")
    for option in $options; do
      pattern=$(option_pattern "$option")
      grep -qE -- "(^|[^-=a-z])$pattern([^-a-z]|\$)" <<< "$man_options" \
        || fail "the man page's OPTIONS do not name $option"
      # In the README, in code: `-o FILE`, `--layout=auto`, `--format=csv`.
      grep -qE -- "\`$pattern([\` =]|\$)" <<< "$readme_options" \
        || fail "the README's command line section does not name $option"
    done
    finish
    ;;

  worked-example)
    # The README's worked example is what the tool does: its print-out is the start of
    # examples/runs/01 AP-HTPB.txt, and the table it shows is the tool's.
    tool=$1 source=$2 work=$3
    readme="$source/README.md"
    section=$(sed -n '/^## A worked example/,/^## /p' "$readme")
    # The first code block, without the marks of the lines values are taken from.
    shown=$(awk '/^```/ { if (inside) exit; inside = 1; next } inside' <<< "$section" | sed 's/ *<$//')
    lines=$(printf '%s\n' "$shown" | wc -l)
    same_lines "the README's print-out" "$shown" "$(head -n "$lines" "$source/examples/runs/01 AP-HTPB.txt")"
    rm -rf "$work" && mkdir -p "$work" && cp -R "$source/examples/runs" "$work/runs"
    status=0
    (cd "$work" && "$tool" -o runs.tsv runs/*.txt 2> errors.txt) || status=$?
    [ "$status" -eq 0 ] || fail "the worked example exited with $status: $(cat "$work/errors.txt")"
    # The columns the README shows, aligned as column -t aligns them.
    table=$(cut -f 1-4,6,7,39,46 "$work/runs.tsv" | awk -F '\t' '
      { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) }
        if (NF > columns) columns = NF }
      END { for (r = 1; r <= NR; ++r) { line = ""
              for (i = 1; i < columns; ++i) line = line sprintf("%-*s  ", width[i], cell[r, i])
              print line cell[r, columns] } }')
    shown_table=$(awk '/^\$ cut -f 1-4,6,7,39,46 runs.tsv/ { inside = 1; next } inside && /^```/ { exit } inside' \
      <<< "$section")
    same_lines "the README's table of the worked example" "$shown_table" "$table"
    columns=$(head -n 1 "$work/runs.tsv" | awk -F '\t' '{ print NF }')
    grep -q "The table has $columns columns" <<< "$section" \
      || fail "the README's worked example does not say the table has its $columns columns"
    finish
    ;;

  deb)
    build=$1 source=$2 work=$3 version=$4
    command -v dpkg-deb > /dev/null || skip "dpkg-deb is not installed: no .deb can be made or read"
    rm -rf "$work" && mkdir -p "$work"
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; finish; }
    architecture=$(dpkg --print-architecture)
    package="$work/tornevix_${version}_${architecture}.deb"
    [ -f "$package" ] || { ls "$work"; fail "no $(basename "$package")"; finish; }
    # The regular files of the package: the listing's lines not naming a directory.
    same_lines "files in the .deb" \
      "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $NF }' | LC_ALL=C sort)" \
      "$(printf './usr/bin/tornevix\n./usr/share/man/man1/tornevix.1')"
    same_lines "package name" "$(dpkg-deb -f "$package" Package)" "tornevix"
    same_lines "package version" "$(dpkg-deb -f "$package" Version)" "$version"
    same_lines "package architecture" "$(dpkg-deb -f "$package" Architecture)" "$architecture"
    same_lines "package maintainer" "$(dpkg-deb -f "$package" Maintainer)" \
      "Tornevix team <info@tornevix.example>"
    description=$(dpkg-deb -f "$package" Description)
    [ -n "$description" ] && [ "$(printf '%s\n' "$description" | wc -l)" -eq 1 ] \
      || fail "the description is not one line: '$description'"
    depends=$(dpkg-deb -f "$package" Depends)
    # The names of the packages it depends on, without their versions.
    depended=$(printf '%s\n' "$depends" | tr ',' '\n' | awk '{ print $1 }')
    for library in libc6 libstdc++6; do
      grep -qxF "$library" <<< "$depended" || fail "Depends does not name $library: '$depends'"
    done
    dpkg-deb -x "$package" "$work/unpacked"
    cmp -s "$work/unpacked/usr/share/man/man1/tornevix.1" "$source/man/tornevix.1" \
      || fail "the packaged man page differs from man/tornevix.1"
    version_prints "packaged tool" "tornevix $version" "$work/unpacked/usr/bin/tornevix" --version
    runs_the_example "packaged tool" "$work/example" "$source" "$work/unpacked/usr/bin/tornevix"
    finish
    ;;

  windows-zip)
    source=$1 work=$2 version=$3 mingw_cxx=$4 wine=${5:-}
    rm -rf "$work" && mkdir -p "$work"
    toolchain="$source/cmake/toolchain-windows-x86_64.cmake"
    # The project's toolchain file runs what it builds through Wine, so it needs Wine; without
    # it the compiler alone is named.
    if [ -f "$toolchain" ] && [ -n "$wine" ]; then
      target=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
    else
      target=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER="$mingw_cxx")
    fi
    objdump="${mingw_cxx%g++*}objdump"
    command -v "$objdump" > /dev/null || skip "no $objdump to read the executable's imports"
    cmake -S "$source" -B "$work/build" "${target[@]}" \
      -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF > "$work/configure.log" 2>&1 \
      || { cat "$work/configure.log"; fail "configuring the Windows build failed"; finish; }
    cmake --build "$work/build" --target tornevix -j "$(nproc)" > "$work/build.log" 2>&1 \
      || { cat "$work/build.log"; fail "the Windows build failed"; finish; }
    (cd "$work/build" && cpack -G ZIP -B "$work/package") > "$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log"; fail "cpack -G ZIP failed"; finish; }
    name="tornevix-${version}-win64"
    zip="$work/package/$name.zip"
    [ -f "$zip" ] || { ls "$work/package"; fail "no $name.zip"; finish; }
    same_lines "files in the .zip" \
      "$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)" \
      "$(printf '%s/README.md\n%s/tornevix.exe' "$name" "$name")"
    mkdir "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "$zip")
    exe="$work/unpacked/$name/tornevix.exe"
    cmp -s "$work/unpacked/$name/README.md" "$source/README.md" \
      || fail "the packaged README differs from README.md"
    # Only DLLs that come with Windows itself: none of the compiler's (libstdc++-6.dll,
    # libgcc_s_seh-1.dll, libwinpthread-1.dll).
    imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || fail "no imports read from tornevix.exe"
    echo "tornevix.exe imports: $(printf '%s ' $imports)"
    while read -r dll; do
      [ -z "$dll" ] && continue
      grep -qixE 'kernel32\.dll|msvcrt\.dll|ucrtbase\.dll|advapi32\.dll|user32\.dll|api-ms-win-[a-z0-9-]+\.dll' \
        <<< "$dll" || fail "tornevix.exe needs $dll, which Windows does not have"
    done <<< "$imports"
    if [ -n "$wine" ]; then
      export WINEDEBUG=-all WINEPREFIX="$work/wine-prefix"
      version_prints "packaged Windows tool" "tornevix $version" "$wine" "$exe" --version
      runs_the_example "packaged Windows tool" "$work/example" "$source" "$wine" "$exe"
    fi
    finish
    ;;

  *)
    echo "usage: $0 installed-files|man-page|documents|worked-example|deb|windows-zip ..." >&2
    exit 2
    ;;
esac
