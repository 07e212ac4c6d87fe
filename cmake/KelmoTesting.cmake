# kelmo_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [GUI] [TIMEOUT s])
# One helper so every test gets the same environment: headless Qt for GUI
# tests, a private config folder so no test touches the user's settings, and
# a timeout so a modal dialog left open can never hang the suite.
function(kelmo_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  kelmo_target_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE kelmo_test_gui_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    KELMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KELMO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  kelmo_test_environment(_env ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_env}")
endfunction()

function(kelmo_test_environment out name)
  set(${out} "QT_QPA_PLATFORM=offscreen" "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config"
      "XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.state"
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
      # Test programs do not lie beside the reader the viewer starts for meshes.
      "KELMO_MESH_READER=$<TARGET_FILE:kelmo-mesh-reader>" PARENT_SCOPE)
endfunction()

# kelmo_add_unprivileged_test(TARGET test-target FILTER gtest-filter [TIMEOUT s])
# The cases of an existing test that need file permissions to matter, run
# once more as the user nobody when the suite runs as root (as CI does), so
# that they execute there instead of skipping. Not root: reported skipped,
# since the target's own run covers them.
function(kelmo_add_unprivileged_test)
  cmake_parse_arguments(T "" "TARGET;FILTER;TIMEOUT" "" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  get_test_property(${T_TARGET} LABELS _labels)
  add_test(NAME ${T_TARGET}_unprivileged
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/run-unprivileged.sh $<TARGET_FILE:${T_TARGET}>
                   "${T_FILTER}")
  kelmo_test_environment(_env ${T_TARGET})
  set_tests_properties(${T_TARGET}_unprivileged PROPERTIES
    LABELS "${_labels};unprivileged" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_env}" SKIP_RETURN_CODE 77)
endfunction()
