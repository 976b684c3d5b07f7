# The pool controls draw in a canvas and the table tests drive scene windows: the GUI
# test seams join the pool test program.
file(GLOB _pool_gui_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../gui/harness/*.cpp)
target_sources(tests_pool PRIVATE ${_pool_gui_harness})
