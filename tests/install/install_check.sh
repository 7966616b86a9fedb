#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop finds there: the program
# (it runs from its new place), the menu entry (valid, German, Office), the icon in both
# forms, the help page when the source tree has one, and nothing else.
#   install_check.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
export LC_ALL=C
build=$1
source=$2
work=$3
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "install_check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

expected=(bin/datanorm share/applications/datanorm.desktop
  share/icons/hicolor/scalable/apps/datanorm.svg share/icons/hicolor/256x256/apps/datanorm.png)
[ -f "$source/resources/help/hilfe.html" ] && expected+=(share/datanorm/hilfe.html)
[ -f "$source/resources/help/hauptfenster.png" ] && expected+=(share/datanorm/hauptfenster.png)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ from the list:
$(diff <(echo "$wanted") <(echo "$actual") || true)"

# The installed program runs: an option for scripts needs no display and no data.
[ -x "$prefix/bin/datanorm" ] || fail "bin/datanorm is not executable"
(cd "$work" && "$prefix/bin/datanorm" --help >/dev/null 2>&1) || fail "bin/datanorm --help failed"

desktop=$prefix/share/applications/datanorm.desktop
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup installs it)"
desktop-file-validate "$desktop" || fail "datanorm.desktop does not validate"
for line in 'Type=Application' 'Name=DATANORM Tessaro' 'Icon=datanorm' 'TryExec=datanorm' \
  'Categories=Office;' 'Terminal=false'; do
  grep -qxF "$line" "$desktop" || fail "datanorm.desktop lacks the line $line"
done
grep -q '^Comment=.*einlesen' "$desktop" || fail "datanorm.desktop has no German comment"
grep -q '^Exec=.*exec datanorm"$' "$desktop" || fail "datanorm.desktop does not start datanorm"

# The icon: an SVG, and a PNG of 256 by 256 pixels (width and height in its IHDR chunk).
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/datanorm.svg" || fail "the SVG icon is no SVG"
png=$prefix/share/icons/hicolor/256x256/apps/datanorm.png
[ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the PNG icon is no PNG"
[ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "0000010000000100" ] ||
  fail "the PNG icon is not 256 by 256 pixels"
echo "install_check: passed"
