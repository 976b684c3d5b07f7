# Process-level tests: the morvel program itself run on small scripts.
foreach(_scenario prints missing console journal ownScript syntax-error signals terminal
                 audio pool window editor nodevice match matchSeeds)
  add_test(NAME game.process.${_scenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                   ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/${_scenario} ${_scenario})
  set_tests_properties(game.process.${_scenario} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endforeach()
# Whole pool matches take minutes under the sanitizers.
set_tests_properties(game.process.match game.process.matchSeeds PROPERTIES TIMEOUT 1800)

# The editor's images are what their generator makes.
add_test(NAME game.editorImages
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/generatedImages.py ${PROJECT_SOURCE_DIR}/game/editor/ui/makeImages.py)
