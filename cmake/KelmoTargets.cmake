# Helpers shared by the folders' CMakeLists.

# Collects every .cpp under the given folders (relative to the caller) into SOURCES_VAR.
function(kelmo_collect_sources SOURCES_VAR)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${SOURCES_VAR} ${result} PARENT_SCOPE)
endfunction()

# Our static libraries hold type registrations that nothing references by symbol, so each links
# the one below it whole and every consumer names only the topmost one it needs, through this
# function (kelmo_platform ← veska ← kelmo_game).
function(kelmo_link_whole TARGET SCOPE)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${TARGET} ${SCOPE} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# One GoogleTest executable per test folder; every case is discovered as its own CTest test,
# so each runs in a process of its own.
function(kelmo_add_test_folder NAME)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target ${NAME}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE kelmo_test_support)
  kelmo_link_whole(${target} PRIVATE ${ARG_LIBS})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock kelmo_options)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
