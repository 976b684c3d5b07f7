# Script-level tests: every tests/scripts/<name>.cs that has <name>.expected beside it
# runs through the script runner four ways: from source text, through exec() from
# source, compiled to a ".pbc" that exec() then loads, and that again with the plain
# interpreter loop alone (plain). Each run works in its own
# directory under the build tree, with copies of the scripts and of the pool game's
# scripts, which some tests exercise.
add_executable(script_runner ${CMAKE_CURRENT_LIST_DIR}/scriptRunner.cpp)
morvel_link_engine(script_runner)

file(GLOB _scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cs)
foreach(_script ${_scripts})
  get_filename_component(_name ${_script} NAME_WE)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${_name}.expected)
    foreach(_way source exec pbc plain)
      set(_mode ${_way})
      if(_way STREQUAL "plain")
        set(_mode pbc)
      endif()
      set(_dir ${CMAKE_CURRENT_BINARY_DIR}/scripts/${_way}/${_name})
      file(MAKE_DIRECTORY ${_dir})
      add_test(NAME script.${_name}.${_way}
               COMMAND script_runner --mode ${_mode} --copy-from ${CMAKE_CURRENT_LIST_DIR} --copy-from ${PROJECT_SOURCE_DIR}/game/pool
                       --expect ${CMAKE_CURRENT_LIST_DIR}/${_name}.expected ${_name}.cs
               WORKING_DIRECTORY ${_dir})
      set_tests_properties(script.${_name}.${_way} PROPERTIES TIMEOUT 60)
      if(_way STREQUAL "plain")
        set_tests_properties(script.${_name}.${_way} PROPERTIES ENVIRONMENT MORVEL_PLAIN_INTERPRETER=1)
      endif()
    endforeach()
  endif()
endforeach()

# The benchmark programs run both ways (bothWays.sh): their output and run()'s checksum
# must not depend on how the interpreter runs them.
file(GLOB _benchScripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/scripts/*.cs)
foreach(_script ${_benchScripts})
  get_filename_component(_name ${_script} NAME_WE)
  add_test(NAME script.bench.${_name}.bothWays
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bothWays.sh ${CMAKE_CURRENT_BINARY_DIR}/scripts/bothWays/${_name}
                   $<TARGET_FILE:script_runner> --mode pbc --copy-from ${PROJECT_SOURCE_DIR}/bench/scripts --call run
                   ${_name}.cs)
  set_tests_properties(script.bench.${_name}.bothWays PROPERTIES TIMEOUT 300)
endforeach()
