# Unity build: each target compiles its sources in batches of two dozen files, so the headers they
# share are parsed once per batch. It is the default, so a file that cannot join a batch (a
# file-local name that another file of the batch uses too) fails in CI; PALVEX_UNITY=OFF
# compiles file by file. Batches follow the sorted file list, so they stay within a folder.
option(PALVEX_UNITY "Compile each target's sources in unity batches" ON)
set(CMAKE_UNITY_BUILD ${PALVEX_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 24)

# Headers that nearly every file of the tree includes; precompiled once per target.
set(PALVEX_COMMON_PCH <QString> <QByteArray> <string> <vector> <memory> <functional> <mutex>)
# The library headers that most core files reach through the archive, packet and session headers:
# JSON, paths, containers and threads. Precompiled, they are parsed once per target, not once per
# unity batch (the core, its tests and the benchmarks).
set(PALVEX_CORE_PCH ${PALVEX_COMMON_PCH} <string_view> <optional> <chrono> <map> <set> <list>
    <unordered_map> <algorithm> <atomic> <thread> <deque> <condition_variable> <future> <shared_mutex>
    <filesystem> <rapidjson/document.h>)

# Precompiled headers of a target: the common ones and those given, e.g. for widget code
# palvex_precompile_headers(gui <QtWidgets>).
function(palvex_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${PALVEX_COMMON_PCH} ${ARGN})
endfunction()

# Sources of a library folder: everything below it except its tests.
function(palvex_collect_sources out dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One GoogleTest program from every tests/ folder below a folder.
# Its files join unity batches like all others; tests/support/source_tree.h finds data files.
# Usage: palvex_add_gtests(NAME name LABEL label DIR dir [SLOW] [SHARDS n] [EXCLUDE subfolders...]
#                          [SOURCES more sources...] [PCH headers... | PCH_FROM program]
#                          LIBS libs...)
# EXCLUDE leaves out subfolders of DIR that have programs of their own; a program that runs
# longer than a minute is better split that way, so that ctest runs the parts side by side.
# SLOW: the program has tests whose names start with "slow_"; they wait out real time-outs and
# run as a ctest entry of their own, <name>_slow, beside everything else.
function(palvex_add_gtests)
    cmake_parse_arguments(T "SLOW" "NAME;LABEL;DIR;SHARDS" "LIBS;EXCLUDE;SOURCES;PCH;PCH_FROM" ${ARGN})
    if(NOT PALVEX_TESTS)
        return()
    endif()
    # tests/ folders at any depth (core/connections/wim/tests as well as core/tests)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
    list(FILTER srcs INCLUDE REGEX "/tests/[^/]+\\.cpp$")
    # tests/programs/ holds helper programs that tests start, each with a main of its own
    list(FILTER srcs EXCLUDE REGEX "/tests/programs/")
    foreach(sub ${T_EXCLUDE})
        list(FILTER srcs EXCLUDE REGEX "^${T_DIR}/${sub}/")
    endforeach()
    if(NOT srcs)
        return()
    endif()
    list(APPEND srcs ${T_SOURCES})
    list(REMOVE_DUPLICATES srcs)
    add_executable(${T_NAME} ${srcs})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} palvex_test_support GTest::gtest)
    # Every test file includes gtest; parse it once per program, or once for programs of one
    # library that take another's (PCH_FROM: same flags, so the compiler accepts it).
    if(T_PCH_FROM)
        target_precompile_headers(${T_NAME} REUSE_FROM ${T_PCH_FROM})
    else()
        target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> ${T_PCH})
    endif()
    # Relative to the source root (testing_support::source_path): no object names the clone's folder.
    # Programs that take another's precompiled header take its data folder too: the compiler
    # uses the header only where the defines are the same.
    if(T_PCH_FROM)
        get_target_property(data_dir ${T_PCH_FROM} PALVEX_TEST_DATA_DIR)
    else()
        file(RELATIVE_PATH data_dir ${PROJECT_SOURCE_DIR} ${T_DIR}/tests/data)
    endif()
    set_target_properties(${T_NAME} PROPERTIES PALVEX_TEST_DATA_DIR ${data_dir})
    target_compile_definitions(${T_NAME} PRIVATE PALVEX_TEST_DATA_DIR="${data_dir}")
    # Test code itself is not worth optimising, nor full debug information: line tables still
    # give backtraces.
    # The code under test keeps its own flags in its libraries.
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${T_NAME} PRIVATE -O0 -g1)
    endif()
    # In a unity batch every test file is an included one, so GCC takes a fixture in the file's
    # anonymous namespace for one in a header and warns about the test classes built on it.
    if(PALVEX_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    endif()
    # SHARDS n: the program runs as n ctest entries, each with every n-th test (GoogleTest's own
    # sharding), so that ctest runs them side by side; for programs past half a minute.
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(T_SLOW)
        list(APPEND environment "GTEST_FILTER=-*.slow_*")
        add_test(NAME ${T_NAME}_slow COMMAND ${T_NAME} --gtest_filter=*.slow_*)
        set_tests_properties(${T_NAME}_slow PROPERTIES LABELS ${T_LABEL}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
    endif()
    if(NOT T_SHARDS)
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
        set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${environment}" TIMEOUT 300)
        return()
    endif()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${T_NAME}_${shard} COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}_${shard} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300 ENVIRONMENT
            "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# GUI tests of one folder: a GoogleTest program from <DIR>/tests/*.cpp (labels "gui" and LABEL,
# offscreen) and one from <DIR>/tests/xvfb/*.cpp (labels "gui" and "xvfb", run through
# scripts/with-xvfb on a virtual X display without window manager).
# Usage: palvex_add_gui_tests(NAME name LABEL label DIR dir LIBS libs...)
function(palvex_add_gui_tests)
    cmake_parse_arguments(T "" "NAME;LABEL;DIR" "LIBS" ${ARGN})
    if(NOT PALVEX_TESTS)
        return()
    endif()
    file(GLOB offscreen_srcs CONFIGURE_DEPENDS ${T_DIR}/tests/*.cpp)
    file(GLOB xvfb_srcs CONFIGURE_DEPENDS ${T_DIR}/tests/xvfb/*.cpp)
    set(screenshots ${CMAKE_BINARY_DIR}/screenshots)
    foreach(kind offscreen xvfb)
        if(kind STREQUAL "offscreen")
            set(srcs ${offscreen_srcs})
            set(target ${T_NAME})
            set(labels "gui;${T_LABEL}")
        else()
            set(srcs ${xvfb_srcs})
            set(target ${T_NAME}_xvfb)
            set(labels "gui;xvfb")
        endif()
        if(NOT srcs)
            continue()
        endif()
        add_executable(${target} ${srcs} $<TARGET_OBJECTS:palvex_gui_test_main>)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        target_link_libraries(${target} PRIVATE ${T_LIBS} palvex_gui_test_support)
        # one precompiled header for all GUI test programs: the first one builds it, the others take
        # it, so they carry no definitions of their own (data files are found by their source path)
        get_property(pch_donor GLOBAL PROPERTY PALVEX_GUI_TESTS_PCH)
        if(pch_donor)
            target_precompile_headers(${target} REUSE_FROM ${pch_donor})
        else()
            target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <QtWidgets>)
            set_property(GLOBAL PROPERTY PALVEX_GUI_TESTS_PCH ${target})
        endif()
        if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            target_compile_options(${target} PRIVATE -O0 -g1)
        endif()
        if(kind STREQUAL "offscreen")
            add_test(NAME ${target} COMMAND ${target})
            set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        else()
            add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${target}>)
            set_tests_properties(${target} PROPERTIES ENVIRONMENT "PALVEX_SCREENSHOT_DIR=${screenshots}")
        endif()
        set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT 300)
    endforeach()
endfunction()
