# The programs built from the layers; each appears once its entry point exists.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_executable(korvan main.cpp)
  target_link_libraries(korvan PRIVATE korvan_shell korvan_sim korvan_modem korvan_version korvan_warnings)
  korvan_uses_network_module(korvan)
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/korvan_vdt_main.cpp)
  add_executable(korvan-vdt korvan_vdt_main.cpp)
  target_link_libraries(korvan-vdt PRIVATE korvan_videotex korvan_videotex_colours korvan_picture korvan_vdt_send korvan_platform korvan_version korvan_warnings)
  # One process a page: the C++ runtime linked in whole, so that starting
  # (most of the time of a one-page run) relocates less. zlib and terminfo
  # stay the system's shared ones, which get its security updates. The
  # sanitizers want the shared runtime.
  if(NOT KORVAN_SANITIZE AND NOT KORVAN_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(korvan-vdt PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/zumak_main.cpp)
  add_executable(zumak zumak_main.cpp)
  target_link_libraries(zumak PRIVATE korvan_zumak korvan_version korvan_warnings)
  korvan_uses_network_module(zumak)
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/korvan_modem_main.cpp)
  add_executable(korvan-modem korvan_modem_main.cpp)
  target_link_libraries(korvan-modem PRIVATE korvan_line korvan_modem korvan_platform korvan_version korvan_warnings)
  korvan_uses_network_module(korvan-modem)
endif()
