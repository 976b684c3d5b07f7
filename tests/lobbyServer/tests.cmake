# The lobby server's tests link its library and the online client library alone: they read
# settings in-process, and start the server program and talk to it over loopback through
# the client library's connections (with the client tests' process driver).
file(GLOB _lobby_server_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(tests_lobbyServer ${_lobby_server_sources}
  ${CMAKE_CURRENT_LIST_DIR}/../online/client/childProcess.cpp)
target_include_directories(tests_lobbyServer PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../online/client)
target_link_libraries(tests_lobbyServer PRIVATE morvel_lobby_server GTest::gtest GTest::gtest_main)
target_compile_definitions(tests_lobbyServer PRIVATE MORVEL_LOBBY_SERVER="$<TARGET_FILE:lobbyServer>")
add_dependencies(tests_lobbyServer lobbyServer)
gtest_discover_tests(tests_lobbyServer DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
