# Process-level tests: the morvel program itself run on small scripts.
foreach(_scenario
    aimHolds
    audio
    autoplayWindow
    ballLimits
    breakSounds
    console
    dressedTable
    editor
    journal
    match
    matchSeeds
    menu
    missing
    net
    network
    nodevice
    noInput
    offTable
    options
    ownScript
    playShot
    pool
    poolAssets
    prints
    randomShots
    signals
    spinBreaks
    sweep
    syntax-error
    tableShots
    taggedStrings
    terminal
    window
    windowLost
    windowStarts
  )
  add_test(NAME game.process.${_scenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                   ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/${_scenario} ${_scenario})
  set_tests_properties(game.process.${_scenario} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endforeach()
# Two programs of the test build (with its connection class) through an impairing relay.
add_executable(udpRelay ${PROJECT_SOURCE_DIR}/tests/harness/relay/udpRelay.cpp
               ${PROJECT_SOURCE_DIR}/tests/harness/impairmentFilter.cpp)
target_include_directories(udpRelay PRIVATE ${PROJECT_SOURCE_DIR}/tests)
foreach(_scenario
    netDownload
    netGhosts
    netRelay
  )
  add_test(NAME game.process.${_scenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvelNetTest>
                   ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/${_scenario} ${_scenario}
                   $<TARGET_FILE:udpRelay>)
  set_tests_properties(game.process.${_scenario} PROPERTIES TIMEOUT 180)
endforeach()
# The program as a server, a second program as its client, and the fake master server.
add_executable(fakeMaster ${PROJECT_SOURCE_DIR}/tests/harness/fakeMaster/fakeMaster.cpp
               ${PROJECT_SOURCE_DIR}/tests/harness/fakeMasterServer.cpp)
target_include_directories(fakeMaster PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME game.process.serverQuery
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/serverQuery serverQuery
                 $<TARGET_FILE:fakeMaster>)
set_tests_properties(game.process.serverQuery PROPERTIES TIMEOUT 180)
# The login window against the lobby server program.
add_test(NAME game.process.login
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/login login
                 $<TARGET_FILE:lobbyServer>)
set_tests_properties(game.process.login PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
# The online table list, logged on to the lobby server program while test clients sit
# at its tables.
add_test(NAME game.process.tableList
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/tableList tableList
                 $<TARGET_FILE:lobbyServer> $<TARGET_FILE:lobbyTestClient>)
set_tests_properties(game.process.tableList PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
# Two windows play at one table of the lobby server program, a third watches.
add_test(NAME game.process.onlineTable
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/onlineTable onlineTable
                 $<TARGET_FILE:lobbyServer>)
set_tests_properties(game.process.onlineTable PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
# A match between two windows from their menus, a third watching.
add_test(NAME game.process.onlineMatch
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/onlineMatch onlineMatch
                 $<TARGET_FILE:lobbyServer>)
set_tests_properties(game.process.onlineMatch PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
# Two game windows log on through their menus to the lobby server program, chat there
# with a test client and meet at a table.
add_test(NAME game.process.lobby
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/lobby lobby
                 $<TARGET_FILE:lobbyServer> $<TARGET_FILE:lobbyTestClient>)
set_tests_properties(game.process.lobby PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
# Log-ons from the menu that fail, one that reaches the lobby server and comes back, and
# one that watches test clients play.
add_test(NAME game.process.onlineMenu
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/onlineMenu onlineMenu
                 $<TARGET_FILE:lobbyServer> $<TARGET_FILE:lobbyTestClient>)
set_tests_properties(game.process.onlineMenu PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)

# Whole pool matches take minutes under the sanitizers.
set_tests_properties(game.process.match game.process.matchSeeds game.process.sweep PROPERTIES TIMEOUT 1800)

# The committed images and sounds are what their generators make.
foreach(_generator editorImages:editor/ui/makeImages.py poolPictures:pool/makePictures.py
                   poolSounds:pool/makeSounds.py)
  string(REPLACE ":" ";" _generator ${_generator})
  list(GET _generator 0 _name)
  list(GET _generator 1 _script)
  add_test(NAME game.${_name}
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/generatedFiles.py ${PROJECT_SOURCE_DIR}/game/${_script})
endforeach()

# The scoreboard and the end-of-match dialog on a scripted match, without a window.
add_test(NAME game.scoreboard
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scoreboard/scoreboardTest.sh $<TARGET_FILE:morvel>
                 ${CMAKE_CURRENT_BINARY_DIR}/scoreboard)
