# The programs built from the layers; each appears once its entry point exists.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_executable(korvan main.cpp)
  target_link_libraries(korvan PRIVATE korvan_shell korvan_warnings)
  target_link_libraries(korvan PRIVATE korvan_sim)  # the built-in simulated Minitel on COM1
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/korvan_vdt_main.cpp)
  add_executable(korvan-vdt korvan_vdt_main.cpp)
  target_link_libraries(korvan-vdt PRIVATE korvan_videotex korvan_platform korvan_warnings)
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/zumak_main.cpp)
  add_executable(zumak zumak_main.cpp)
  # The interpreter alone runs scripts until the function library exists.
  if(TARGET korvan_library)
    target_link_libraries(zumak PRIVATE korvan_library korvan_platform korvan_warnings)
  else()
    target_link_libraries(zumak PRIVATE korvan_script korvan_platform korvan_warnings)
  endif()
endif()
