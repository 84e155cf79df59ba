# `cpack -G DEB` in a build tree makes the Debian package of what
# installation.cmake installs, under /usr. Its run-time dependencies come
# from dpkg-shlibdeps (package dpkg-dev), which reads every ELF file in the
# package: the programs and any module under lib/korvan alike. What Debian
# asks of every package beside the programs (a changelog, a copyright file)
# is made here from packaging/; lintian checks the result (tests/install).

set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VENDOR "KORVAN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KORVAN developers <korvan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion of a Minitel on a serial line, with the ZUMAK script language")
set(CPACK_PACKAGE_DESCRIPTION "KORVAN follows the videotex page a local Minitel shows on the\n\
PC's screen, prints or saves it as text, and runs ZUMAK scripts that drive\n\
the Minitel. zumak runs a script without the full screen, korvan-vdt prints\n\
videotex captures as text, and minitel-sim serves a simulated Minitel on a\n\
pseudo-terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A module loaded with dlopen is no program's DT_NEEDED, so no private
# library directory has to be named: the module's own needs are read from it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, man-db")
# No maintainer scripts: the one module is private (found through the
# programs' run path, in no library search path), so it needs no ldconfig;
# CPack adds one only for shared objects right under /usr/lib or /lib and
# their direct subdirectories, which is why the module lies one deeper.

# The changelog and the copyright file, in the package's documentation.
set(KORVAN_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(KORVAN_DEB_DATE "Sun, 13 Dec 2026 00:00:00 +0000")
configure_file(packaging/changelog.Debian.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND sh -c "gzip -9nc \"$1\" > \"$1.gz\"" sh ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian need not say of a package made outside the Debian archive.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvan)

include(CPack)
