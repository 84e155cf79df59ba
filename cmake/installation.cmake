# Where `cmake --install` puts KORVAN: the programs, their manual pages,
# the bash completion, the README and the example scripts, by the GNU
# directory names under CMAKE_INSTALL_PREFIX (/usr/local by default, /usr in
# the Debian package).

foreach(program korvan zumak korvan-vdt minitel-sim korvan-modem)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The network services (TLS, name lookup, WebSocket) are a module that the
# programs load at run time, the first time a service needs them: its rule
# is beside its target (src/services), into KORVAN_MODULE_DIR. The Debian
# package's dependencies are found by scanning every installed ELF file, so
# the module brings in libssl, libcares and libwslay by itself.

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES systemd/korvan-modem@.service DESTINATION lib/systemd/system)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.zmk")

# bash-completion loads a program's completion from a file of its name: the
# one file that serves the programs goes under each name.
foreach(program korvan zumak korvan-vdt minitel-sim korvan-modem)
  install(FILES completion/korvan DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endforeach()
