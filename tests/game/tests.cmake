# Process-level tests: the morvel program itself run on small scripts.
foreach(_scenario prints missing console journal ownScript syntax-error signals terminal
                 audio window editor nodevice)
  add_test(NAME game.process.${_scenario}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/processTest.sh $<TARGET_FILE:morvel>
                   ${CMAKE_CURRENT_LIST_DIR}/process ${CMAKE_CURRENT_BINARY_DIR}/process/${_scenario} ${_scenario})
  set_tests_properties(game.process.${_scenario} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endforeach()

# The editor's images are what their generator makes.
add_test(NAME game.editorImages
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/generatedImages.py ${PROJECT_SOURCE_DIR}/game/editor/ui/makeImages.py)
