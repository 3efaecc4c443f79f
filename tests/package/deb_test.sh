#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# tests/package/deb_test.sh BUILD: the .deb that scripts/package made in BUILD, unpacked into a
# scratch root with dpkg -x and used from there: its metadata, its file list, the programs
# (version, help, and the demo iPods listed), the desktop entry and metainfo through their
# validators, the man pages through man -l, the completion in an interactive bash; and what a
# distribution asks: its copyright and changelog, no maintainer scripts, no path of the build
# machine, lintian.
set -uo pipefail
source "$(dirname "$0")/checks.sh"
build=$(cd "${1:?usage: deb_test.sh BUILD}" && pwd)
debs=("$build"/quillet_*.deb)
[ -f "${debs[0]}" ] || { echo "no quillet_*.deb in $build: run scripts/package first" >&2; exit 1; }
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

contains() { grep -qF -- "$2" <<<"$1" || { echo "expected \"$2\" in:"; echo "$1"; return 1; }; }
equals() { [ "$1" == "$2" ] || { echo "expected \"$2\", got \"$1\""; return 1; }; }

field() { dpkg-deb -f "$deb" "$1"; }
depends_from_shlibdeps()
{
  local depends
  depends=$(field Depends)
  for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6multimedia6 libsqlite3-0; do
    contains "$depends" "$library" || return 1
  done
}
recommends_gstreamer()
{
  local recommends
  recommends=$(field Recommends)
  for plugin in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav; do
    contains "$recommends" "$plugin" || return 1
  done
}
check "package is quillet $version" equals "$(field Package) $(field Version)" "quillet $version"
check "Depends come from the linked libraries" depends_from_shlibdeps
check "Recommends the GStreamer plugins" recommends_gstreamer

listing=$(dpkg -c "$deb" | awk '{print $6}')
expected_files()
{
  for f in ./usr/bin/quillet ./usr/bin/quillet-cli \
           ./usr/share/applications/org.quillet.Quillet.desktop \
           ./usr/share/metainfo/org.quillet.Quillet.metainfo.xml \
           ./usr/share/icons/hicolor/scalable/apps/org.quillet.Quillet.svg \
           ./usr/share/icons/hicolor/48x48/apps/org.quillet.Quillet.png \
           ./usr/share/man/man1/quillet.1.gz ./usr/share/man/man1/quillet-cli.1.gz \
           ./usr/share/bash-completion/completions/quillet-cli; do
    contains "$listing" "$f" || return 1
  done
}
only_under_usr() { ! grep -v '^\./usr/\|^\./$' <<<"$listing"; }
no_tools_or_tests() { ! grep -E 'make_demo_ipod|_tests$|_bench$|make_program_docs' <<<"$listing"; }
check "installs the programs, menu entry, metainfo, icons, man pages, completion" expected_files
translations_installed()
{
  for language in de fr es; do
    contains "$listing" "./usr/share/quillet/translations/quillet_$language.qm" || return 1
  done
}
check "installs the translations" translations_installed
recommends_qt_translations() { contains "$(field Recommends)" qt6-translations-l10n; }
check "Recommends Qt's own translations" recommends_qt_translations
check "installs under /usr only" only_under_usr
check "leaves out the build's tools, tests and benchmarks" no_tools_or_tests

check "dpkg -x unpacks it" dpkg -x "$deb" "$root"
cli=$root/usr/bin/quillet-cli
libraries_found() { ! ldd "$root/usr/bin/quillet" "$cli" | grep 'not found'; }
check "every linked library is found" libraries_found
# Without a display: QApplication must not be reached for --help and --version.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
check "quillet-cli --version" equals "$("${nodisplay[@]}" "$cli" --version)" "quillet-cli $version"
check "quillet-cli --help" contains "$("${nodisplay[@]}" "$cli" --help)" "Usage: quillet-cli COMMAND"
check "quillet --version without a display" equals "$("${nodisplay[@]}" "$root/usr/bin/quillet" --version)" \
  "quillet $version"
check "quillet --help without a display" contains "$("${nodisplay[@]}" "$root/usr/bin/quillet" --help)" \
  "Usage: quillet "
for demo in demo-ipod demo-ipod-sqlite; do
  [ -d "$build/$demo" ] || "$build/tools/make_demo_ipod" "$build/demo-ipod" >/dev/null 2>&1
  same_as_the_build() { equals "$("$cli" list "$build/$1")" "$("$build/app/quillet-cli/quillet-cli" list "$build/$1")"; }
  lists_tracks() { contains "$("$cli" list "$build/$1")" " tracks, "; }
  check "quillet-cli list $demo" lists_tracks "$demo"
  check "quillet-cli list $demo as the build's own copy lists it" same_as_the_build "$demo"
done

check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/org.quillet.Quillet.desktop"
metainfo=$root/usr/share/metainfo/org.quillet.Quillet.metainfo.xml
# Pedantic, and nothing above an info: no warning, no error.
validates_pedantic()
{
  local out
  out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$out"; return 1; }
  ! grep -E '^[WE]: ' <<<"$out"
}
check "appstreamcli validate --pedantic, infos at most" validates_pedantic
licensed() { contains "$(cat "$metainfo")" "<project_license>GPL-3.0-or-later</project_license>"; }
check "the metainfo names the licence" licensed
no_address() { ! grep -nE 'https?://' "$metainfo"; }
check "the metainfo gives no web address (the project has no site)" no_address
for page in quillet quillet-cli; do
  man_shows() { contains "$(MANPAGER=cat MANWIDTH=100 man -l "$root/usr/share/man/man1/$1.1.gz" 2>&1)" "EXIT STATUS"; }
  check "man -l $page.1.gz" man_shows "$page"
done
completes()  # completes "WORDS..." EXPECTED: the completion function's answer in bash -i
{
  local words=$1 expected=$2 got
  got=$(PATH="$root/usr/bin:$PATH" bash --norc --noprofile -i -c "
    source '$root/usr/share/bash-completion/completions/quillet-cli'
    COMP_WORDS=($words); COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1)); _quillet_cli; echo \"\${COMPREPLY[*]}\"" 2>/dev/null)
  equals "$got" "$expected"
}
check "completion: a command" completes "quillet-cli dev" devices
check "completion: an option" completes "quillet-cli copy --exi" --existing=

# What a distribution asks of a package.
doc=$root/usr/share/doc/quillet
dep5() { equals "$(head -n 1 "$doc/copyright")" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"; }
check "/usr/share/doc/quillet/copyright in the machine-readable format" dep5
changelog_of_this_version()
{
  equals "$(zcat "$doc/changelog.gz" | head -n 1)" "quillet ($version) unstable; urgency=medium"
}
check "/usr/share/doc/quillet/changelog.gz begins with this version" changelog_of_this_version
no_maintainer_scripts() { ! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'postinst|postrm|preinst|prerm|triggers'; }
check "no maintainer scripts (no ldconfig for the private module)" no_maintainer_scripts
module_without_soname()
{
  local modules
  modules=$(find "$root/usr/lib" -name 'libquillet_preview.so')
  [ -n "$modules" ] || { echo "no preview module under /usr/lib"; return 1; }
  ! readelf -d $modules | grep SONAME
}
check "the preview module is a plugin, without a SONAME" module_without_soname
# The build's and the source's folders, as the programs could have been given them at build time.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
# Looked for as 8-bit and as 16-bit text (a QStringLiteral is UTF-16).
no_build_machine_path()
{
  local file found=0
  while IFS= read -r -d '' file; do
    if { strings -a "$file"; strings -a -el "$file"; } | grep -F -e "$build" -e "$source_dir"; then
      echo "in $file"
      found=1
    fi
  done < <(find "$root" -type f -print0)
  [ "$found" -eq 0 ]
}
check "no path of the build machine in any file" no_build_machine_path
lintian_passes()
{
  # lintian warns that it runs as root, which CI does; that line is no finding.
  lintian --pedantic --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges'
  return "${PIPESTATUS[0]}"
}
check "lintian --pedantic --fail-on error,warning" lintian_passes

report "package"
