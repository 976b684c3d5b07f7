# The GUI test seams (tests/gui/harness) go into every GUI test program.
file(GLOB _gui_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/harness/*.cpp)
foreach(group ${_groups})
  if(group MATCHES "^gui")
    target_sources(tests_${group} PRIVATE ${_gui_harness})
  endif()
endforeach()
