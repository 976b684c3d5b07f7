# The online client library's tests link the library alone, like the lobby server they
# start and talk to over loopback.
file(GLOB _online_client_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/client/*.cpp)
add_executable(tests_online_client ${_online_client_sources})
target_link_libraries(tests_online_client PRIVATE morvel_online_client GTest::gtest GTest::gtest_main)
target_compile_definitions(tests_online_client PRIVATE MORVEL_LOBBY_SERVER="$<TARGET_FILE:lobbyServer>")
add_dependencies(tests_online_client lobbyServer)
gtest_discover_tests(tests_online_client DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
