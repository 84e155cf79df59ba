# The manual pages. Their sources are the Markdown files of docs/ (the same
# reference readable in the repository); the pages pandoc makes of them are
# kept in man/, so that building and installing need no pandoc. After an
# edit, `ninja man` writes them again; a test says when they are behind.
# They are installed compressed (gzip -9n, as Debian wants them), from
# copies the build makes.

# The date the pages carry: change it with them.
set(KORVAN_MAN_DATE 2026-12-13)

set(compressed)
foreach(page IN LISTS KORVAN_MAN_PAGES)
  string(REGEX REPLACE "^.*\\.([1-8])$" "\\1" section ${page})
  set(gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/man/${page} ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND compressed ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_compressed ALL DEPENDS ${compressed})

find_program(KORVAN_PANDOC pandoc)
if(KORVAN_PANDOC)
  add_custom_target(man
    COMMAND bash ${PROJECT_SOURCE_DIR}/docs/make_man.sh ${PROJECT_VERSION} ${KORVAN_MAN_DATE}
            ${PROJECT_SOURCE_DIR}/man
    COMMENT "Writing man/ from docs/ with pandoc")
endif()
