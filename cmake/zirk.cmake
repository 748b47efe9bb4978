# Shared build helpers: one place that decides warnings, sanitizers, tests, fuzzers and benchmarks.

function(zirk_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(ZIRK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The tests run under ThreadSanitizer as well (label "threads", target thread_tests): the modules
# whose threads meet (the kernel, the window manager, the front ends, the class library, the
# driver, the speech engine, the voice commands' listener and recorder, the toolkit's threads, log
# and active objects) and every end-to-end test in tests/.
set(ZIRK_THREAD_TEST_TARGETS kernel_tests user_tests host_tests classlib_tests
    classlib_window_tests tarvel_tests tarvel_library_tests voice_tests voice_command_tests
    toolkit_base_tests)

# zirk_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A GoogleTest executable registered with CTest. Tests see ZIRK_SOURCE_DIR in their environment
# and the build folder as the compiled-in string ZIRK_BINARY_DIR.
function(zirk_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    zirk_warnings(${name})
    # A test's own code gains nothing from optimisation (the code under test keeps it), while
    # optimising its test-framework templates takes half of its compile time (two thirds under a
    # sanitizer); unoptimised, it is also easier to follow in a debugger.
    target_compile_options(${name} PRIVATE -O0)
    # The binary folder is compiled in: the discovered tests can carry one environment value only.
    target_compile_definitions(${name} PRIVATE ZIRK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    set(labels)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(name IN_LIST ZIRK_THREAD_TEST_TARGETS OR folder MATCHES "^tests(/|$)")
        set(labels LABELS threads)
        set_property(GLOBAL APPEND PROPERTY ZIRK_THREAD_TESTS ${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "ZIRK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${labels})
endfunction()

# zirk_add_fuzzer(name SOURCES a.cpp LIBS lib1 [CORPUS dir] [INPUT_SECONDS n])
# Built only in the fuzzing build (clang, libFuzzer); CTest runs it for a bounded time. One input
# may take INPUT_SECONDS (10 unless given) before it counts as a hang.
function(zirk_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS;INPUT_SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT F_INPUT_SECONDS)
        set(F_INPUT_SECONDS 10)
    endif()
    if(NOT ZIRK_FUZZ)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    zirk_warnings(${name})
    set(corpus_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    set(seed_args)
    if(F_CORPUS)
        set(seed_args ${F_CORPUS})
    endif()
    add_test(NAME fuzz.${name}
        COMMAND ${CMAKE_COMMAND} -E env ZIRK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                sh -c "mkdir -p '${corpus_dir}' && exec \"$0\" -max_total_time=${ZIRK_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=${F_INPUT_SECONDS} '${corpus_dir}' $*"
                $<TARGET_FILE:${name}> ${seed_args})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# zirk_add_benchmark(name SOURCES a.cpp LIBS lib1): built with the project, never run by the tests.
function(zirk_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ZIRK_BENCHMARKS)
        return()
    endif()
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    zirk_warnings(${name})
endfunction()
