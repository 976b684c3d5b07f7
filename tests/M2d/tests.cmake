# The scene window tests drive it through a canvas: the GUI test seams join the scene
# test program.
file(GLOB _m2d_gui_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../gui/harness/*.cpp)
target_sources(tests_M2d PRIVATE ${_m2d_gui_harness})
