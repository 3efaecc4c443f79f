# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors
#
# Run by CPack once the package's files are staged, before it packs them: adds the documents
# Debian wants of every package and strips the programs and the module the way dh_strip does.
# Only CPACK_* variables reach this script.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/quillet")
list(LENGTH programs found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "no single bin/quillet under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}: ${programs}")
endif()
get_filename_component(bin "${programs}" DIRECTORY)
get_filename_component(usr "${bin}" DIRECTORY)

# /usr/share/doc/quillet: the machine-readable copyright file and the changelog, compressed as
# Debian's tools do it (gzip -9n: no name or time stamp in the file, so the same every build).
set(doc "${usr}/share/doc/quillet")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_QUILLET_SOURCE_DIR}/debian/copyright" "${doc}/copyright")
file(CHMOD "${doc}/copyright" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND bash "${CPACK_QUILLET_SOURCE_DIR}/scripts/changelog" debian
  OUTPUT_FILE "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)

# No symbols and no .comment or .note sections: the programs strip everything, the module keeps
# what its loading needs.
file(GLOB programs "${bin}/*")
execute_process(COMMAND "${CPACK_QUILLET_STRIP}" --remove-section=.comment --remove-section=.note ${programs}
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE modules "${usr}/lib/*.so")
foreach(module IN LISTS modules)
  execute_process(COMMAND "${CPACK_QUILLET_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded
    "${module}" COMMAND_ERROR_IS_FATAL ANY)
  # A module is read, not run: dh_fixperms gives it 644 too.
  file(CHMOD "${module}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
