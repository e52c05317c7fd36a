# The GUI's icons are drawn at build time from icons.txt; nothing generated is committed.
# make_icons writes the SVG and PNG files and their resource collection, rcc compiles that, and
# every program linking the GUI takes the resulting object directly: from inside the static
# library nothing would pull it into a program.
add_executable(palvex_make_icons ${CMAKE_CURRENT_LIST_DIR}/make_icons.cpp)
target_link_libraries(palvex_make_icons PRIVATE Qt5::Gui Qt5::Svg)
set(PALVEX_ICONS_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(
    OUTPUT ${PALVEX_ICONS_DIR}/qrc_palvex_icons.cpp
    # leaks of the platform plugin at exit are no concern of a generator in sanitizer builds
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:palvex_make_icons> ${CMAKE_CURRENT_LIST_DIR}/icons.txt ${PALVEX_ICONS_DIR}
    COMMAND Qt5::rcc --name palvex_icons ${PALVEX_ICONS_DIR}/icons.qrc -o ${PALVEX_ICONS_DIR}/qrc_palvex_icons.cpp
    DEPENDS palvex_make_icons ${CMAKE_CURRENT_LIST_DIR}/icons.txt
    COMMENT "Drawing the GUI's icons"
    VERBATIM)
add_library(palvex_icons OBJECT ${PALVEX_ICONS_DIR}/qrc_palvex_icons.cpp)
target_link_libraries(palvex_icons PRIVATE Qt5::Core)
target_sources(gui INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:palvex_icons>>)
