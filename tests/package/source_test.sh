#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# tests/package/source_test.sh: the source package in debian/ agrees with the files it is made
# from: its Build-Depends name the packages scripts/deps installs for the build and the tests,
# and debian/changelog is CHANGELOG.md as scripts/changelog gives it.
set -uo pipefail
cd "$(dirname "$0")/../.."
source tests/package/checks.sh

# The package names of debian/control's Build-Depends, one a line and sorted: no version, no
# build profile; debhelper-compat is the debhelper package.
build_depends()
{
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
       on && /^[ \t]/ { print; next }
       { on = 0 }' debian/control |
    tr ',' '\n' | sed -e 's/[(<\[].*//' -e 's/[[:space:]]//g' -e '/^$/d' -e 's/^debhelper-compat$/debhelper/' |
    sort
}
# debhelper is installed by scripts/deps for dpkg-buildpackage, among the developer's packages.
deps_build_packages() { { bash scripts/deps --build-depends; echo debhelper; } | sort; }
same_build_depends() { diff <(deps_build_packages) <(build_depends); }
check "debian/control's Build-Depends are scripts/deps' build packages (diff: < deps, > control)" same_build_depends

same_changelog() { diff <(bash scripts/changelog debian) debian/changelog; }
check "debian/changelog is CHANGELOG.md (scripts/changelog debian > debian/changelog)" same_changelog

report "source package"
