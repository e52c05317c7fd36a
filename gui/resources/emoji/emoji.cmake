# The built-in emoji table and pictures, made at build time; nothing generated is committed.
# The table's full codes come from Unicode's emoji-test.txt (package unicode-data); the pictures
# are painted from the Noto Color Emoji face (fonts-noto-color-emoji) and packed by rcc into
# emoji.rcc beside the programs, which registers it at start.
set(PALVEX_EMOJI_TEST /usr/share/unicode/emoji/emoji-test.txt CACHE FILEPATH "emoji-test.txt (package unicode-data)")
set(PALVEX_EMOJI_DIR ${CMAKE_CURRENT_BINARY_DIR}/emoji)
add_custom_command(
    OUTPUT ${PALVEX_EMOJI_DIR}/emoji_table.cpp ${PALVEX_EMOJI_DIR}/emoji_names.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PALVEX_EMOJI_DIR}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_emoji_table.py
            --rows ${CMAKE_CURRENT_LIST_DIR}/emoji_rows.txt --emoji-test ${PALVEX_EMOJI_TEST}
            --output ${PALVEX_EMOJI_DIR}/emoji_table.cpp --names ${PALVEX_EMOJI_DIR}/emoji_names.txt
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_emoji_table.py ${CMAKE_CURRENT_LIST_DIR}/emoji_rows.txt ${PALVEX_EMOJI_TEST}
    COMMENT "Generating the emoji table"
    VERBATIM)
target_sources(gui PRIVATE ${PALVEX_EMOJI_DIR}/emoji_table.cpp)
set_source_files_properties(${PALVEX_EMOJI_DIR}/emoji_table.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)

add_executable(palvex_paint_emoji ${CMAKE_CURRENT_LIST_DIR}/paint_emoji.cpp)
target_link_libraries(palvex_paint_emoji PRIVATE Qt5::Gui)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/emoji.rcc
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:palvex_paint_emoji> ${PALVEX_EMOJI_DIR}/emoji_names.txt ${PALVEX_EMOJI_DIR}
    COMMAND Qt5::rcc --binary --no-compress ${PALVEX_EMOJI_DIR}/emoji_pictures.qrc -o ${CMAKE_CURRENT_BINARY_DIR}/emoji.rcc
    DEPENDS palvex_paint_emoji ${PALVEX_EMOJI_DIR}/emoji_names.txt
    COMMENT "Painting the emoji pictures"
    VERBATIM)
add_custom_target(palvex_emoji_pictures ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/emoji.rcc)
add_dependencies(gui palvex_emoji_pictures)
