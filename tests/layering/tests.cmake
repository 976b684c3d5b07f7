# The include floors of engine/ are kept (scripts/checkIncludes.py), and the checker
# itself finds what it must.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME layering.engine
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/checkIncludes.py ${PROJECT_SOURCE_DIR}/engine)
add_test(NAME layering.checker
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/checkIncludes_test.py)
