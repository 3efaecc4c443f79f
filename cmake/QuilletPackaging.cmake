# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# cpack -G DEB in a release build: a .deb of what `cmake --install` puts under /usr. Its Depends
# come from the shared libraries the programs actually link (dpkg-shlibdeps); the GStreamer
# plugins are loaded by Qt Multimedia at run time, where shlibdeps cannot see them, so they are
# recommended for the preview. The package's own documents (copyright, changelog) and the full
# strip are added by QuilletPackageFinish.cmake once the files are staged. The same package is
# also built the distribution's way from debian/ (dpkg-buildpackage); the two share the
# description, the copyright file and the changelog.
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_CONTACT "The Quillet developers <maintainers@quillet.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# debian/control's description, the one place it is written: its summary after "Description:",
# its lines (wrapped for an 80-column terminal) after it.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control control_lines)
set(in_description OFF)
set(description_lines)
foreach(line IN LISTS control_lines)
  if(line MATCHES "^Description: (.*)$")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
    set(in_description ON)
  elseif(in_description AND line MATCHES "^ (.*)$")
    if(CMAKE_MATCH_1 STREQUAL ".")
      list(APPEND description_lines "")
    else()
      list(APPEND description_lines "${CMAKE_MATCH_1}")
    endif()
  else()
    set(in_description OFF)
  endif()
endforeach()
if(NOT CPACK_PACKAGE_DESCRIPTION_SUMMARY OR NOT description_lines)
  message(FATAL_ERROR "debian/control has no Description for the package")
endif()
list(JOIN description_lines "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, gstreamer1.0-gl, gstreamer1.0-alsa")
set(CPACK_QUILLET_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUILLET_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/QuilletPackageFinish.cmake)
include(CPack)
