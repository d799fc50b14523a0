# Helpers shared by every folder of src/ and tests/.
#
# quillet_library(NAME [DEPS lib...] [PUBLIC_DEPS lib...])
#   One STATIC library per folder of src/, named quillet_<NAME>, made of every
#   .cpp below the folder. The folder's parent (src/) is the include root, so
#   code includes "core/path.h", "swf/swf_tag.h" and so on.
#   EXCLUDE file... leaves those files (names relative to the folder) out, for
#   a program's entry that is built on its own.
function(quillet_library name)
  cmake_parse_arguments(QL "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  foreach(excluded ${QL_EXCLUDE})
    list(REMOVE_ITEM srcs "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  add_library(quillet_${name} STATIC ${srcs})
  target_include_directories(quillet_${name} PUBLIC
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/src")
  if(QL_DEPS)
    target_link_libraries(quillet_${name} PUBLIC ${QL_DEPS})
  endif()
  if(QL_PRIVATE_DEPS)
    target_link_libraries(quillet_${name} PRIVATE ${QL_PRIVATE_DEPS})
  endif()
endfunction()

# Every test runs in a temporary folder and a home of its own, and fails
# when it leaves anything in them (tests/in_own_folders.sh): the command a
# test's program is started through, and the prefix of every other test's
# command.
set(QUILLET_IN_OWN_FOLDERS /bin/bash "${PROJECT_SOURCE_DIR}/tests/in_own_folders.sh")

# CTest's time-out is every test's last guard against a hang; CTest itself
# sets none. The tests' own waits give up long before it (a Qt test's
# watchdog after two minutes in which the test made no progress,
# tests/qt_watchdog.h; a wait for another process after five,
# tests/longest_wait.h), so a test that reaches it hangs where no wait of its
# own looks. Every test registered without a TIMEOUT of its own gets this
# one (tests/ctest_labels.py checks that each has one).
set(QUILLET_TEST_TIMEOUT 1500)

# quillet_tests(NAME [LIBS lib...] [LABELS label...] [TIMEOUT seconds]
#               [PLAYED [SHARDS n]])
#   One GoogleTest executable per folder of tests/, named test_<NAME>, made of
#   every .cpp in the folder, registered with CTest under the label NAME and
#   every label of LABELS (tests/ctest_labels.py reads them back). It
#   runs with the staged data tree in place. TIMEOUT gives each test another
#   time-out than QUILLET_TEST_TIMEOUT. Listing a program's tests may take
#   minutes on a crowded machine.
#   PLAYED programs play movies in a browser: CTest runs such a program as a
#   whole (in SHARDS parts side by side, default 1, each one process) rather
#   than a process per test, so each part starts its player once.
function(quillet_tests name)
  cmake_parse_arguments(QT "PLAYED" "TIMEOUT;SHARDS" "LIBS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${name} ${srcs} "${PROJECT_SOURCE_DIR}/tests/own_folders.cpp")
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${QUILLET_IN_OWN_FOLDERS}")
  add_dependencies(test_${name} quillet_data)
  target_link_libraries(test_${name} PRIVATE ${QT_LIBS} GTest::gtest GTest::gtest_main)
  # The checkout's paths live in one generated file per program (see
  # tests/test_paths.h), so the test files compile alike in every checkout.
  set(paths_source "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_paths.cpp")
  file(GENERATE OUTPUT "${paths_source}" CONTENT
    "const char* QuilletSourceDir() { return \"${PROJECT_SOURCE_DIR}\"; }\n\
const char* QuilletBinaryDir() { return \"${PROJECT_BINARY_DIR}\"; }\n\
const char* QuilletTestDataDir() { return \"${CMAKE_CURRENT_SOURCE_DIR}/data\"; }\n")
  target_sources(test_${name} PRIVATE "${paths_source}")
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # Test files are mostly tables and assertions, and compiling them is most
  # of a cold build: outside debug builds they are optimised lightly and
  # carry line tables but no variable descriptions (a failure's backtrace
  # still names its lines), and every file of a program shares one
  # precompiled GoogleTest and standard library. The code under test keeps
  # its own flags.
  target_compile_options(test_${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1 -g1>)
  target_precompile_headers(test_${name} PRIVATE
    <gtest/gtest.h> <algorithm> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <set>
    <sstream> <string> <vector>)
  set(labels ${name} ${QT_LABELS})
  # Every program's labels, for the test that reads back what CTest sees.
  string(REPLACE ";" "," joined "${labels}")
  set_property(GLOBAL APPEND PROPERTY QUILLET_TEST_PROGRAMS "test_${name}:${joined}")
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT ${QUILLET_TEST_TIMEOUT})
  endif()
  set(props TIMEOUT ${QT_TIMEOUT})
  if(QT_PLAYED)
    if(NOT QT_SHARDS)
      set(QT_SHARDS 1)
    endif()
    math(EXPR last "${QT_SHARDS} - 1")
    foreach(shard RANGE ${last})
      set(test ${name}.part${shard})
      add_test(NAME ${test} COMMAND test_${name})
      set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT ${QT_TIMEOUT}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${QT_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
    return()
  endif()
  # The discovered tests' properties pass through as one flat list, which
  # would split a list of labels into names and values: the labels are set
  # from a file of our own that CTest reads after the discovered tests.
  gtest_discover_tests(test_${name}
    PROPERTIES ${props}
    TEST_LIST test_${name}_TESTS
    DISCOVERY_TIMEOUT 300)
  set(label_file "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_labels.cmake")
  file(WRITE "${label_file}"
    "if(test_${name}_TESTS)\n"
    "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
endfunction()

# quillet_module(NAME SOURCES file... [DEPS lib...])
#   A shared module of the application's own, lib<NAME>.so in lib/quillet/
#   beside bin/ (build tree and installed tree alike), opened with
#   LoadableModule at its first use. It carries its own copies of the static
#   libraries it links and exports only its entry points, so nothing in it
#   clashes with the program that loads it.
function(quillet_module name)
  cmake_parse_arguments(QM "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${QM_SOURCES})
  target_include_directories(${name} PRIVATE
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/src")
  if(QM_DEPS)
    target_link_libraries(${name} PRIVATE ${QM_DEPS})
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${QUILLET_MODULE_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--no-undefined")
  install(TARGETS ${name} LIBRARY DESTINATION lib/quillet)
endfunction()

# quillet_tests_host_web_engine(NAME)
#   For the PLAYED test program NAME whose process, or the player it starts,
#   hosts Qt WebEngine. Under the sanitizers, Debian's Qt WebEngine deletes
#   an object of its own through a pointer to a smaller type when a page
#   goes (in WebContentsAdapter's destructor): ASan's new-delete-type check
#   cannot be suppressed by the frames it names, only for a whole process,
#   so it is off for these programs and the players they start, and on
#   everywhere else. Every other check of theirs stays on.
function(quillet_tests_host_web_engine name)
  if(NOT QUILLET_SANITIZE)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    if(test MATCHES "^${name}\\.part[0-9]+$")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
    endif()
  endforeach()
endfunction()
