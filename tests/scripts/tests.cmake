# Script-level tests: every tests/scripts/<name>.cs that has <name>.expected beside it
# runs through the script runner three ways: from source text, through exec() from
# source, and compiled to a ".pbc" that exec() then loads. Each run works in its own
# directory under the build tree, with copies of the scripts and of the pool game's
# scripts, which some tests exercise.
add_executable(script_runner ${CMAKE_CURRENT_LIST_DIR}/scriptRunner.cpp)
morvel_link_engine(script_runner)

file(GLOB _scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cs)
foreach(_script ${_scripts})
  get_filename_component(_name ${_script} NAME_WE)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${_name}.expected)
    foreach(_mode source exec pbc)
      set(_dir ${CMAKE_CURRENT_BINARY_DIR}/scripts/${_mode}/${_name})
      file(MAKE_DIRECTORY ${_dir})
      add_test(NAME script.${_name}.${_mode}
               COMMAND script_runner --mode ${_mode} --copy-from ${CMAKE_CURRENT_LIST_DIR} --copy-from ${PROJECT_SOURCE_DIR}/game/pool
                       --expect ${CMAKE_CURRENT_LIST_DIR}/${_name}.expected ${_name}.cs
               WORKING_DIRECTORY ${_dir})
      set_tests_properties(script.${_name}.${_mode} PROPERTIES TIMEOUT 60)
    endforeach()
  endif()
endforeach()
