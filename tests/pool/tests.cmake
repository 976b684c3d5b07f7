# The pool controls draw in a canvas and the table tests drive scene windows: the GUI
# test seams join the pool test program.
file(GLOB _pool_gui_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../gui/harness/*.cpp)
target_sources(tests_pool PRIVATE ${_pool_gui_harness})

# The online table list logs on to the lobby server program and reads its tables.
target_sources(tests_pool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../online/client/childProcess.cpp)
target_compile_definitions(tests_pool PRIVATE MORVEL_LOBBY_SERVER="$<TARGET_FILE:lobbyServer>")
add_dependencies(tests_pool lobbyServer)
