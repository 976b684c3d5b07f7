# Every engine folder is an OBJECT library: files that only register console
# functions or classes through static records must never be dropped by the linker.
set(MORVEL_ENGINE_FOLDERS "" CACHE INTERNAL "")

function(morvel_engine_folder name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A subfolder with a CMakeLists.txt of its own (game/net) is a folder of its own:
  # its sources are not this folder's.
  file(GLOB_RECURSE _subfolder_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_list ${_subfolder_lists})
    get_filename_component(_subfolder ${_list} DIRECTORY)
    list(FILTER _sources EXCLUDE REGEX "^${_subfolder}/")
  endforeach()
  if(NOT _sources)
    return()
  endif()
  add_library(morvel_${name} OBJECT ${_sources})
  target_include_directories(morvel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine ${PROJECT_BINARY_DIR}/engine)
  set(MORVEL_ENGINE_FOLDERS ${MORVEL_ENGINE_FOLDERS} ${name} CACHE INTERNAL "")
endfunction()

# Makes the one shared engine library of MORVEL_SHARED_ENGINE, once every folder is known.
function(morvel_shared_engine)
  add_library(morvel_engine SHARED)
  foreach(folder ${MORVEL_ENGINE_FOLDERS})
    target_sources(morvel_engine PRIVATE $<TARGET_OBJECTS:morvel_${folder}>)
    target_include_directories(morvel_engine PUBLIC $<TARGET_PROPERTY:morvel_${folder},INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(morvel_engine PUBLIC $<TARGET_PROPERTY:morvel_${folder},INTERFACE_LINK_LIBRARIES>)
  endforeach()
  target_link_libraries(morvel_engine PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

# Links every engine folder's objects into a target (tests, tools, the program), or the
# shared engine library that holds them all.
function(morvel_link_engine target)
  if(MORVEL_SHARED_ENGINE)
    target_link_libraries(${target} PRIVATE morvel_engine)
    return()
  endif()
  foreach(folder ${MORVEL_ENGINE_FOLDERS})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:morvel_${folder}>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:morvel_${folder},INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${target} PRIVATE $<TARGET_PROPERTY:morvel_${folder},INTERFACE_LINK_LIBRARIES>)
  endforeach()
  target_link_libraries(${target} PRIVATE Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

find_package(Threads REQUIRED)
