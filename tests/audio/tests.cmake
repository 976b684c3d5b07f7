# What the mixer really plays, recorded by OpenAL's wave writer. OpenAL reads its
# configuration once per process: these tests are a program of their own whose every
# test runs in a process of its own, with a configuration it writes first.
add_executable(tests_audio_capture ${CMAKE_CURRENT_LIST_DIR}/capture/outputCapture.cpp ${_harness})
target_include_directories(tests_audio_capture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
morvel_link_engine(tests_audio_capture)
target_link_libraries(tests_audio_capture PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
gtest_discover_tests(tests_audio_capture DISCOVERY_MODE PRE_TEST TEST_PREFIX capture.
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 120)
