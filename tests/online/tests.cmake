# The online client library's tests link the library alone, like the lobby server they
# start and talk to over loopback, and like the small test client they also start.
add_executable(lobbyTestClient ${CMAKE_CURRENT_LIST_DIR}/lobbyTestClient.cpp)
target_link_libraries(lobbyTestClient PRIVATE morvel_online_client)

file(GLOB _online_client_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/client/*.cpp)
add_executable(tests_online_client ${_online_client_sources})
target_link_libraries(tests_online_client PRIVATE morvel_online_client GTest::gtest GTest::gtest_main)
target_compile_definitions(tests_online_client PRIVATE MORVEL_LOBBY_SERVER="$<TARGET_FILE:lobbyServer>"
                                                       MORVEL_LOBBY_TEST_CLIENT="$<TARGET_FILE:lobbyTestClient>")
add_dependencies(tests_online_client lobbyServer lobbyTestClient)
gtest_discover_tests(tests_online_client DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

# The engine's online layer (tests/online/*_test.cpp, the engine's test program of the
# folder) replays packets that the lobby server program carries.
target_sources(tests_online PRIVATE ${CMAKE_CURRENT_LIST_DIR}/client/childProcess.cpp)
target_compile_definitions(tests_online PRIVATE MORVEL_LOBBY_SERVER="$<TARGET_FILE:lobbyServer>")
add_dependencies(tests_online lobbyServer)

# The online match runs two of the program itself against the lobby server.
target_compile_definitions(tests_online PRIVATE MORVEL_PROGRAM="$<TARGET_FILE:morvel>")
add_dependencies(tests_online morvel)
