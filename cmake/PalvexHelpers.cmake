# Sources of a library folder: everything below it except its tests.
function(palvex_collect_sources out dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One GoogleTest program per library folder, from every tests/ folder below it.
# Usage: palvex_add_gtests(NAME name LABEL label DIR dir LIBS libs...)
function(palvex_add_gtests)
    cmake_parse_arguments(T "" "NAME;LABEL;DIR" "LIBS" ${ARGN})
    if(NOT PALVEX_TESTS)
        return()
    endif()
    # tests/ folders at any depth (core/connections/wim/tests as well as core/tests)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
    list(FILTER srcs INCLUDE REGEX "/tests/[^/]+\\.cpp$")
    # tests/programs/ holds helper programs that tests start, each with a main of its own
    list(FILTER srcs EXCLUDE REGEX "/tests/programs/")
    if(NOT srcs)
        return()
    endif()
    add_executable(${T_NAME} ${srcs})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} palvex_test_support GTest::gtest)
    # Every test file includes gtest; parse it once per program.
    target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h>)
    target_compile_definitions(${T_NAME} PRIVATE
        PALVEX_TEST_DATA_DIR="${T_DIR}/tests/data")
    # Test code itself is not worth optimising, nor full debug information: line tables still
    # give backtraces.
    # The code under test keeps its own flags in its libraries.
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${T_NAME} PRIVATE -O0 -g1)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
