# A Debian package of the program, made by CPack's DEB generator: `cpack -G DEB` in a build
# folder, or scripts/package.sh, which also builds with Debian's hardening flags.

# What Debian asks of every package besides its files: the copyright in its machine-readable
# form and a changelog, both under /usr/share/doc/lurdan.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/changelog > ${changelog_gz}
  DEPENDS data/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES data/copyright ${changelog_gz} DESTINATION ${doc_dir})
install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Lurdan authors <lurdan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "evolutionary placement of equal squares")
set(CPACK_PACKAGE_DESCRIPTION
    "Lurdan places n equal squares in a field of 580 by 400 pixels so that\n"
    "they overlap as little as possible, by an evolutionary search you can\n"
    "watch. Four sliders set how many squares there are, how large they are,\n"
    "how far a square may move in one step, and how often one is thrown to a\n"
    "random place. The window shows the best of 16 candidate layouts,\n"
    "generation by generation, until the summed overlap is 100 square pixels\n"
    "or less. All texts of the program are German.\n"
    "\n"
    "The package also holds lurdan-trace, which runs the same search without\n"
    "a window and prints every generation's best score, and lurdan-experiment,\n"
    "which compares settings over many runs from the same start states, on\n"
    "every core or sharded over several machines.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# scripts/package.sh strips with cmake/debian-strip.sh, as Debian's dh_strip does.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps; Debian's libqt6gui6 carries the X11 platform
# plugin. Besides them the program loads Tahoma from fonts-wine. Qt's German texts serve only
# the sliders' context menu, which is English without them, and qt6-wayland only a Wayland
# desktop, where the program otherwise runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
