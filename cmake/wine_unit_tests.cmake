# The Windows build's unit tests run under Wine: ctest starts each test
# program through CMAKE_CROSSCOMPILING_EMULATOR, in a Wine prefix of the test
# run's own. That prefix is a clone of the end-to-end suite's template (made
# by the wine_prefix fixture), shared by every unit test program, with its
# wine server kept up for the whole run.
find_program(VESK_WINE NAMES wine REQUIRED)
set(VESK_WINE_UNIT_PREFIX ${CMAKE_BINARY_DIR}/wine-unit)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env -u DISPLAY -u WAYLAND_DISPLAY -u TMUX -u TMUX_PANE WINEPREFIX=${VESK_WINE_UNIT_PREFIX}
    WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES=winemenubuilder.exe=d ${VESK_WINE})

set(VESK_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
set(prefix_script ${PROJECT_SOURCE_DIR}/tests/support/wine_unit_prefix.sh)
add_test(NAME wine.unit.prefix.make
         COMMAND ${prefix_script} clone ${VESK_WINE_TEMPLATE} ${VESK_WINE_UNIT_PREFIX})
add_test(NAME wine.unit.prefix.remove COMMAND ${prefix_script} remove ${VESK_WINE_UNIT_PREFIX})
set_tests_properties(wine.unit.prefix.make PROPERTIES FIXTURES_REQUIRED wine_prefix
                                                      FIXTURES_SETUP wine_unit_prefix)
set_tests_properties(wine.unit.prefix.remove PROPERTIES FIXTURES_CLEANUP wine_unit_prefix)
