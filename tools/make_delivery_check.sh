#!/usr/bin/env bash
# Checks the delivery generator: the same arguments give the same bytes, and the files have
# the shape the imports expect (header, record letters, CR LF, an article's records together).
#   make_delivery_check.sh PATH_TO_MAKE_DELIVERY WORK_DIR
set -euo pipefail
export LC_ALL=C
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "make_delivery_check: $*" >&2
  exit 1
}

"$tool" --out "$work/a" --articles 1000 --seed 1 >/dev/null
"$tool" --out "$work/b" --articles 1000 --seed 1 >/dev/null
[ "$(cd "$work/a" && ls)" = "$(cd "$work/b" && ls)" ] || fail "the two runs wrote different files"
for f in "$work"/a/*; do
  cmp -s "$f" "$work/b/$(basename "$f")" || fail "$(basename "$f") differs between two runs"
done

# A smaller file limit and shuffled order, so that the set spans several files.
"$tool" --out "$work/c" --articles 3000 --seed 2 --order shuffled --max-file-mb 0.1 >/dev/null
[ -f "$work/c/DATANORM.003" ] || fail "a 0.1 MiB limit did not split 3000 articles"

# check_lines LETTERS FILE...: every line ends with CR LF and starts with one of LETTERS;
# every file starts with the 128-character header of version 04 in EUR.
check_lines() {
  local letters=$1
  shift
  for f in "$@"; do
    [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "$f does not end with CR LF"
    awk -v letters="$letters" -v name="$f" '
      !/\r$/ { print name ":" NR ": no CR LF"; bad = 1; exit }
      { line = substr($0, 1, length($0) - 1) }
      NR == 1 && (length(line) != 128 || substr(line, 1, 1) != "V" ||
                  substr(line, 124, 5) != "04EUR") { print name ": bad header"; bad = 1; exit }
      index(letters, substr(line, 1, 1)) == 0 { print name ":" NR ": record type"; bad = 1; exit }
      END { exit bad }' "$f" || fail "shape of $f"
  done
}

for run in a:1000 c:3000; do
  dir=$work/${run%%:*}
  expected=${run##*:}
  check_lines VABDTE "$dir"/DATANORM.[0-9][0-9][0-9]
  check_lines VPKC "$dir"/DATPREIS.[0-9][0-9][0-9]
  check_lines VS "$dir/DATANORM.WRG"
  check_lines VR "$dir/DATANORM.RAB"

  # Across the set: B right after the A of its number, D records after them, no article split
  # over two files, unique numbers, valid EAN check digits.
  awk -F';' -v expected="$expected" '
    FNR == 1 { previous = "V"; current = "" }
    $1 == "A" { current = $3; articles++; if (seen[$3]++) { print "number twice: " $3; bad = 1 } }
    $1 == "B" {
      if (previous != "A" || $3 != current) { print FILENAME ":" FNR ": B apart from its A"; bad = 1 }
      if ($10 != "") {
        sum = 0
        for (i = 1; i <= 12; i++) sum += substr($10, i, 1) * (i % 2 ? 1 : 3)
        if (length($10) != 13 || (10 - sum % 10) % 10 != substr($10, 13, 1)) {
          print "EAN check digit: " $10; bad = 1
        }
      }
    }
    $1 == "D" && ((previous != "B" && previous != "D") || $3 != current) {
      print FILENAME ":" FNR ": D apart from its article"; bad = 1
    }
    { previous = $1 }
    END {
      if (articles != expected) { print "articles: " articles ", expected " expected; bad = 1 }
      exit bad
    }' "$dir"/DATANORM.[0-9][0-9][0-9] || fail "records in $dir"
done
echo "make_delivery_check: passed"
