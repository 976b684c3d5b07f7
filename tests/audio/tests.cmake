# What the mixer really plays, recorded by OpenAL's wave writer. OpenAL reads its
# configuration once per process: these tests are a program of their own whose every
# test runs in a process of its own, with a configuration it writes first.
add_executable(tests_audio_capture ${CMAKE_CURRENT_LIST_DIR}/capture/outputCapture.cpp ${_harness})
target_include_directories(tests_audio_capture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
morvel_link_engine(tests_audio_capture)
target_link_libraries(tests_audio_capture PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
gtest_discover_tests(tests_audio_capture DISCOVERY_MODE PRE_TEST TEST_PREFIX capture.
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 120)

# The tests make their Ogg files with libvorbisenc and hold the reader against
# libvorbisfile; neither is part of the engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBIS_REFERENCE REQUIRED IMPORTED_TARGET vorbisenc vorbisfile)
target_link_libraries(tests_audio PRIVATE PkgConfig::VORBIS_REFERENCE)
target_link_libraries(tests_audio_capture PRIVATE PkgConfig::VORBIS_REFERENCE)

# The generator of the Ogg fuzz target's seed corpus (run by hand when the seeds must
# change: build-test/tests/audio_ogg_seeds fuzz/corpus/ogg_fuzz).
add_executable(audio_ogg_seeds ${CMAKE_CURRENT_LIST_DIR}/makeOggSeeds.cpp)
target_include_directories(audio_ogg_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR})
morvel_link_engine(audio_ogg_seeds)
target_link_libraries(audio_ogg_seeds PRIVATE PkgConfig::VORBIS_REFERENCE)
