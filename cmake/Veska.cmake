# The framework (`veska`): its subsystems reference each other, so they form one library whose
# folders show the subsystems.
set(VESKA_SOURCES)
foreach(dir foundation runtime ui content diagnostics)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND VESKA_SOURCES ${found})
endforeach()
if(NOT VESKA_SOURCES)
  # An empty library until the first subsystem lands.
  file(WRITE ${CMAKE_BINARY_DIR}/veska_empty.cpp "namespace VeskaEngine {}\n")
  set(VESKA_SOURCES ${CMAKE_BINARY_DIR}/veska_empty.cpp)
endif()
add_library(veska STATIC ${VESKA_SOURCES})
find_package(pugixml REQUIRED)
target_link_libraries(veska PUBLIC kelmo_options kelmo_third_party pugixml::pugixml)
# Each library links the one below it, whole, so that its start-up type registrations reach
# every executable.
kelmo_link_whole(veska PUBLIC kelmo_platform)

# The game (`kelmo_game`) stands on the framework.
file(GLOB_RECURSE KELMO_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp)
if(NOT KELMO_GAME_SOURCES)
  file(WRITE ${CMAKE_BINARY_DIR}/kelmo_game_empty.cpp "namespace kelmo_game_empty {}\n")
  set(KELMO_GAME_SOURCES ${CMAKE_BINARY_DIR}/kelmo_game_empty.cpp)
endif()
add_library(kelmo_game STATIC ${KELMO_GAME_SOURCES})
target_link_libraries(kelmo_game PUBLIC kelmo_options kelmo_third_party)
kelmo_link_whole(kelmo_game PUBLIC veska)
