# The manual pages. Their sources are the Markdown files of docs/ (the same
# reference readable in the repository); the pages pandoc makes of them are
# kept in man/, so that building and installing need no pandoc. After an
# edit, `ninja man` writes them again; a test says when they are behind.

# The date the pages carry: change it with them.
set(KORVAN_MAN_DATE 2026-12-13)

install(FILES man/korvan.1 man/zumak.1 man/korvan-vdt.1 man/minitel-sim.1 man/korvan-modem.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/zumak.7 DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)

find_program(KORVAN_PANDOC pandoc)
if(KORVAN_PANDOC)
  add_custom_target(man
    COMMAND bash ${PROJECT_SOURCE_DIR}/docs/make_man.sh ${PROJECT_VERSION} ${KORVAN_MAN_DATE}
            ${PROJECT_SOURCE_DIR}/man
    COMMENT "Writing man/ from docs/ with pandoc")
endif()
