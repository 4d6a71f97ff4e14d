# Shared helpers: one static library per folder, one test program per test folder.

# qm_library(<name> [DEPS <libs>...])
# Builds every .cpp of the calling folder into the static library <name>.
function(qm_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qm_link_wx_gui(<target>)
# Links the whole GUI toolkit (core, resources and what they need) to <target>.
function(qm_link_wx_gui target)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS xrc html xml core base)
  target_include_directories(${target} SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PUBLIC ${wxWidgets_DEFINITIONS})
  target_link_libraries(${target} PUBLIC ${wxWidgets_LIBRARIES})
endfunction()

# qm_test(<name> [GUI] [DEPS <libs>...])
# Builds every .cpp of the calling test folder into one GoogleTest program.
# GUI tests carry the CTest label "gui", need a display (Xvfb) and get their main() from
# tests/gui_support (link qm_gui_test_support).
function(qm_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest)
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE qm_unit_test_main)
  endif()
  target_compile_definitions(${name} PRIVATE QM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(labels unit)
  if(ARG_GUI)
    set(labels gui)
  endif()
  if(ARG_GUI)
    # Starting the toolkit costs seconds under the sanitizers, so a GUI program is one CTest
    # test (its output names the failing cases). All of them share one display and its
    # pointer, so they run one at a time.
    # A toolkit critical or warning is a fault of the program even where no check notices it.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" RESOURCE_LOCK qm_display
                         TIMEOUT 600 FAIL_REGULAR_EXPRESSION "Gtk-CRITICAL;Gtk-WARNING")
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# qm_fuzzer(<name> SOURCES <files>... DEPS <libs>... [FLAGS <libFuzzer flags>...])
# A libFuzzer target; CTest runs it for a short smoke run over its seed corpus, with the FLAGS
# after the common ones (a later flag wins).
function(qm_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;FLAGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  if(NOT DEFINED QM_FUZZ_SECONDS)
    set(QM_FUZZ_SECONDS 20)
  endif()
  add_test(NAME fuzz_${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
            ${CMAKE_CURRENT_SOURCE_DIR}/run-fuzzer.sh $<TARGET_FILE:${name}> ${seeds} ${work} ${QM_FUZZ_SECONDS}
            ${ARG_FLAGS})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
