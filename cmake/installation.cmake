# Where `cmake --install` puts KORVAN: the programs, their manual pages, the
# bash completion, the README with the manual's sources it links to, the
# example scripts and the systemd units, by the GNU directory names under
# CMAKE_INSTALL_PREFIX (/usr/local by default, /usr in the Debian package).
#
# One more program, manual page or unit is one line in its list below; the
# Debian package and its lintian check follow from the lists.

set(KORVAN_PROGRAMS
  korvan
  zumak
  korvan-vdt
  minitel-sim
  korvan-modem
)
# NAME.SECTION of man/, installed compressed into man/manSECTION.
set(KORVAN_MAN_PAGES
  korvan.1
  zumak.1
  korvan-vdt.1
  minitel-sim.1
  korvan-modem.1
  zumak.7
)
# Files of systemd/, installed into the systemd system unit directory.
set(KORVAN_SYSTEMD_UNITS
  korvan-modem@.service
)

foreach(program IN LISTS KORVAN_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The network services (TLS, name lookup, WebSocket) are a module that the
# programs load at run time, the first time a service needs them: its rule
# is beside its target (src/services), into KORVAN_MODULE_DIR. The Debian
# package's dependencies are found by scanning every installed ELF file, so
# the module brings in libssl, libcares and libwslay by itself.

# The README links the manual's Markdown sources and the picture in docs/:
# they go beside it, so that its links lead somewhere once installed.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.zmk")

# bash-completion loads a program's completion from a file of its name: the
# one file that serves every program goes under each name.
foreach(program IN LISTS KORVAN_PROGRAMS)
  install(FILES completion/korvan DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endforeach()

# systemd's own directory for units a package ships.
set(KORVAN_SYSTEMD_UNIT_DIR lib/systemd/system)
foreach(unit IN LISTS KORVAN_SYSTEMD_UNITS)
  install(FILES systemd/${unit} DESTINATION ${KORVAN_SYSTEMD_UNIT_DIR})
endforeach()
