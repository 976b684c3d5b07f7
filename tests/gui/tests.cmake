# The GUI test seams (tests/gui/harness) go into every GUI test program.
file(GLOB _gui_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/harness/*.cpp)
foreach(group ${_groups})
  if(group MATCHES "^gui")
    target_sources(tests_${group} PRIVATE ${_gui_harness})
  endif()
endforeach()

# The generator of the committed fixture font (run by hand when the font must change:
#   build-test/tests/gui_fixture_font tests/fixtures/gui).
add_executable(gui_fixture_font ${PROJECT_SOURCE_DIR}/tests/fixtures/gui/makeFixtureFont.cpp)
morvel_link_engine(gui_fixture_font)
