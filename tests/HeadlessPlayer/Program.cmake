# The game run as a program with no window, devices or screens: what the
# in-process tests cannot see (the exit sequence after a whole run, games
# between processes) is seen here, from outside the process. Included by the
# tests' tree and, without the tests, by the optimised tree that builds the
# tool and plays the content set (scripts/run-samples.sh,
# scripts/play-sample-game.sh): the program lands in
# tests/HeadlessPlayer/ of either tree.
add_executable(headless_player
    ${CMAKE_CURRENT_LIST_DIR}/Main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessAttackWatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessLanScreens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessModuleOrders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessOrders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessText.cpp
    $<TARGET_OBJECTS:KvarGlobals>)
target_link_libraries(headless_player PRIVATE KvarGame)
set_target_properties(headless_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/HeadlessPlayer)
