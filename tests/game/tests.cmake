# Process-level tests: the morvel program itself run on small scripts.
foreach(_scenario prints missing console journal ownScript syntax-error signals terminal
                 audio pool poolAssets window menu editor nodevice match matchSeeds offTable sweep ballLimits randomShots tableShots
                 playShot autoplayWindow dressedTable)
  add_test(NAME game.process.${_scenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                   ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/${_scenario} ${_scenario})
  set_tests_properties(game.process.${_scenario} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endforeach()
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
