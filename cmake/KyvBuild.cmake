# Shared compiler settings and helpers for every target of the project.

# ccache caches compilations that use a precompiled header only when told
# that the header's macros and time stamps may be trusted. Paths under the
# source folder are handed on relative and the build folder is left out of
# the key, so that another clone of the repository (a fresh checkout for CI)
# reuses what this one compiled.
find_program(KYV_CCACHE ccache)
if(KYV_CCACHE)
  set(kyv_ccache_env env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true)
  set(CMAKE_C_COMPILER_LAUNCHER ${kyv_ccache_env} ${KYV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kyv_ccache_env} CCACHE_SLOPPINESS=pch_defines,time_macros ${KYV_CCACHE})
endif()

# The world must compute bit-identically on every peer: no contraction of
# floating-point expressions, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math
                    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
# GCC collects its garbage less often (up to half a gigabyte a compiler
# before the first collection): a tenth off every compile, the same code.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-expand=100>
                    $<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-heapsize=524288>)
# Source names in messages are relative to the repository root, also when
# ccache (with a base folder) hands the compiler paths relative to the build.
file(RELATIVE_PATH kyv_source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
if(kyv_source_from_build AND NOT IS_ABSOLUTE "${kyv_source_from_build}")
  add_compile_options(-fmacro-prefix-map=${kyv_source_from_build}/=)
endif()

if(KYV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # The checks' records (a source place and type for each check) are pointers
  # in the data: millions of them in a program, each a relocation that a
  # position-independent program carries to its start. The checked programs
  # are linked at a fixed address instead: a quarter less time for each of the
  # build's links (the fuzz seed programs, the tests), a program a third
  # smaller, and the same checks.
  add_link_options(-no-pie)
endif()

# Fuzz builds give the whole engine coverage feedback; each target under
# fuzz/ links the libFuzzer driver itself (kyv_fuzzer, defined further down).
if(KYV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES Clang)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# kyv_fuzzer(name [CONTENT] SOURCES ... LIBS ...): one fuzz target. With KYV_FUZZ under
# clang it is a libFuzzer executable of its own; CONTENT makes it depend on the
# built-in content it reads (the build's data folder). Otherwise its sources
# become an object library carrying the same libraries, which fuzz/ links with
# the seed runner into an executable of the target's own, so that a library
# missing from the list fails that link as it fails the libFuzzer build.
function(kyv_fuzzer name)
  cmake_parse_arguments(A "CONTENT" "" "SOURCES;LIBS" ${ARGN})
  if(KYV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES Clang)
    add_executable(${name} ${A_SOURCES})
    if(A_CONTENT)
      add_dependencies(${name} kyv_content)
    endif()
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_include_directories(${name} PRIVATE ${KYV_ROOT})
    target_compile_definitions(${name} PRIVATE KYV_FUZZ_DATA_DIR="${CMAKE_BINARY_DIR}/data")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY KYV_FUZZERS ${name})
    set_property(GLOBAL PROPERTY KYV_FUZZ_FOLDER_${name} ${CMAKE_CURRENT_SOURCE_DIR})
    return()
  endif()
  add_library(${name}_seeded OBJECT ${A_SOURCES})
  if(A_CONTENT AND TARGET kyv_content)
    add_dependencies(${name}_seeded kyv_content)
  endif()
  set_target_properties(${name}_seeded PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name}_seeded PUBLIC ${A_LIBS})
  target_include_directories(${name}_seeded PRIVATE ${KYV_ROOT})
  target_compile_definitions(${name}_seeded PRIVATE KYV_FUZZ_DATA_DIR="${CMAKE_BINARY_DIR}/data")
  target_compile_options(${name}_seeded PRIVATE ${KYV_DRIVER_OPTIONS})
  # The targets compile with the drivers' options, so the libraries' standard
  # headers do not serve them: they share a copy compiled with their own
  # options and definition (a target's source compiles in half the time).
  if(KYV_STANDARD_PCH)
    if(NOT TARGET kyv_fuzz_pch)
      _kyv_pch_target(kyv_fuzz_pch "The precompiled standard headers of the fuzz targets."
                      ${KYV_STANDARD_HEADERS})
      target_compile_options(kyv_fuzz_pch PRIVATE ${KYV_DRIVER_OPTIONS})
      target_compile_definitions(kyv_fuzz_pch PRIVATE KYV_FUZZ_DATA_DIR="${CMAKE_BINARY_DIR}/data")
    endif()
    target_precompile_headers(${name}_seeded REUSE_FROM kyv_fuzz_pch)
  endif()
  set_property(GLOBAL APPEND PROPERTY KYV_FUZZ_TARGETS ${name})
  set_property(GLOBAL PROPERTY KYV_FUZZ_FOLDER_${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

set(KYV_ROOT ${CMAKE_SOURCE_DIR})

# Unity builds: the sources of a target are compiled in batches of a few
# files each, so the common headers are read once per batch instead of once
# per file. A file whose file-local names clash with a neighbour's can leave
# the batches with
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DKYV_UNITY=OFF builds file by file (for checking a file on its own).
option(KYV_UNITY "Compile the sources of each target in batches (unity build)" ON)
set(CMAKE_UNITY_BUILD ${KYV_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# A faster linker where one is installed (scripts/setup installs lld): lld, else gold.
include(CheckLinkerFlag)
foreach(kyv_linker lld gold)
  check_linker_flag(CXX -fuse-ld=${kyv_linker} KYV_HAS_LINKER_${kyv_linker})
  if(KYV_HAS_LINKER_${kyv_linker})
    add_link_options(-fuse-ld=${kyv_linker})
    break()
  endif()
endforeach()

# kyv_library(name [SOURCES ...] LIBS ...): one library per folder; without
# SOURCES it takes every .cpp of the folder. Include paths are relative to the
# repository root ("halcyx/string/WideString.h").
function(kyv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT A_SOURCES)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${KYV_ROOT})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  kyv_standard_pch(${name})
endfunction()

# The standard headers nearly every source includes are precompiled once and
# shared by the libraries and the tools (kyv_standard_pch(target) after
# add_executable; kyv_library does it itself). A precompiled header only
# serves sources compiled with the same options, so a target with compile
# options or definitions of its own (such as -O1 in the sanitizer build)
# compiles without it, and so does a source with options of its own. Both are
# found once the folder's CMakeLists.txt has been read: nothing to mark by hand.
option(KYV_STANDARD_PCH "Precompile the standard headers for the libraries and tools" ON)
set(KYV_STANDARD_HEADERS <algorithm> <array> <cstddef> <cstdint> <cstring> <deque> <functional> <list>
    <map> <memory> <span> <string> <utility> <vector>)

# _kyv_pch_target(name comment headers...): an object library that only
# precompiles the headers, for other targets to reuse.
function(_kyv_pch_target name comment)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "// ${comment}\n")
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(kyv_standard_pch name)
  if(NOT KYV_STANDARD_PCH)
    return()
  endif()
  if(NOT TARGET kyv_standard_pch)
    _kyv_pch_target(kyv_standard_pch "The precompiled standard headers of the libraries and tools."
                    ${KYV_STANDARD_HEADERS})
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kyv_standard_pch_use [[${name}]])")
endfunction()

function(_kyv_standard_pch_use name)
  foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS)
    get_property(own TARGET ${name} PROPERTY ${property})
    get_property(shared TARGET kyv_standard_pch PROPERTY ${property})
    if(NOT "${own}" STREQUAL "${shared}")
      return()
    endif()
  endforeach()
  get_target_property(sources ${name} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(source_options ${source} COMPILE_OPTIONS)
    get_source_file_property(source_definitions ${source} COMPILE_DEFINITIONS)
    if(source_options OR source_definitions)
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_precompile_headers(${name} REUSE_FROM kyv_standard_pch)
endfunction()

# Tests: one executable per library; each source carries the CTest label of
# the work it belongs to.
#   kyv_test_executable(name LIBS ...)
#   kyv_test_sources(name LABEL label SOURCES ...)
# CTest runs one process per executable and label: the test "<name>.<label>"
# runs the label's test suites with --gtest_filter (the first label of an
# executable runs every suite the other labels do not claim, so no case is
# left out), and a failing case is named in its output. One case alone:
# run the executable with --gtest_filter=Suite.Case.
if(KYV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# intercept_tls_get_addr=0: the address checker's runtime of this compiler
# guesses the extent of a thread-local block that the C library allocated on
# first use (the JIT library of the software GL renderer has one in the main
# thread) from a header older C libraries put before it; when the block starts
# 16 bytes past a page, it takes the allocator's own chunk header for one and
# the leak check at exit reads a made-up range ("Tracer caught signal 11").
# This C library allocates those blocks with malloc, so the leak check still
# finds what they point to through the thread's block table.
set(KYV_TEST_ENV
    "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1:intercept_tls_get_addr=0"
    "LSAN_OPTIONS=suppressions=${KYV_ROOT}/tests/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# Seconds one executable's label may run (all its cases in one process).
set(KYV_TEST_TIMEOUT 1200 CACHE STRING "Time limit of one test executable's label, in seconds")

# Test sources are compiled in unity batches like the libraries, twice as
# large (KYV_TEST_BATCH): a test batch spends a third of its time on the
# headers and on the inline code they share, which a larger batch compiles
# once. File-local helpers of test files therefore need names unique within
# their executable (or the file leaves the batches, as above).
set(KYV_TEST_BATCH 16 CACHE STRING "Test sources compiled in one unity batch")
# -DKYV_TEST_PCH=ON precompiles GoogleTest's headers once for every test executable; it is off by default:
# it saves a few per cent of a test batch's compile, but its header is
# compiled anew in each checkout and names the checkout's folder, so through
# ccache a fresh clone (as CI makes) would compile every test batch again.
option(KYV_TEST_PCH "Precompile the GoogleTest headers for the tests" OFF)

# The test and benchmark drivers compile lighter than the code they check:
# without the undefined-behaviour checks in a sanitizer build (they double a
# test batch's compile time; the libraries under test keep them, and the
# drivers keep the address checks). In the optimised build the libraries keep
# the players' optimisation; the tests compile unoptimised (-O0 compiles a
# test batch a third quicker than -O1), the benchmarks and fuzz targets at -O1
# (KYV_DRIVER_OPTIONS: a benchmark's baseline loop is driver code).
# The drivers also leave out the address checker's scope tracking of their
# own stack variables (a seventh of a test batch's compile): every check of
# the libraries under test stays, and so do the drivers' bounds checks.
set(KYV_DRIVER_OPTIONS "")
set(KYV_TEST_OPTIONS "")
if(KYV_SANITIZE)
  list(APPEND KYV_DRIVER_OPTIONS -fno-sanitize=undefined -fno-sanitize-address-use-after-scope)
  list(APPEND KYV_TEST_OPTIONS -fno-sanitize=undefined -fno-sanitize-address-use-after-scope)
endif()
list(APPEND KYV_DRIVER_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
list(APPEND KYV_TEST_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O0>)

function(kyv_test_executable name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(KYV_UNIT_TESTS)
    add_executable(${name})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL)
  endif()
  # In a batch the test files are included by the batch's source, and GCC
  # takes their fixtures in anonymous namespaces for types of a header.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage> ${KYV_TEST_OPTIONS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${KYV_ROOT})
  # The program's folders (tests/support/TestPaths.h) live in a source of
  # their own, kept out of the batches: the test files' objects name no
  # folder of this checkout.
  set(folders ${CMAKE_CURRENT_BINARY_DIR}/${name}_folders.cpp)
  file(CONFIGURE OUTPUT ${folders} @ONLY CONTENT [=[
// The folders of this test program, written when the build was configured.
#include "tests/support/TestPaths.h"

namespace kyvtest {

const std::string& dataFolder()
{
    static const std::string folder = "@CMAKE_BINARY_DIR@/data";
    return folder;
}

const std::string& sourceFolder()
{
    static const std::string folder = "@KYV_ROOT@";
    return folder;
}

const std::string& outputFolder()
{
    static const std::string folder = "@CMAKE_CURRENT_BINARY_DIR@";
    return folder;
}

} // namespace kyvtest
]=])
  target_sources(${name} PRIVATE ${folders})
  set_source_files_properties(${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KYV_TEST_BATCH})
  kyv_test_pch(${name})
endfunction()

# kyv_driver_pch(target): a target compiled with KYV_DRIVER_OPTIONS (the
# benchmarks) uses the tests' precompiled headers where the two sets of
# options agree (not in the optimised build).
function(kyv_driver_pch name)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    kyv_test_pch(${name})
  endif()
endfunction()

# kyv_test_pch(target): the target uses the tests' precompiled headers.
function(kyv_test_pch name)
  if(NOT KYV_TEST_PCH OR NOT KYV_BUILD_TESTS)
    return()
  endif()
  if(NOT TARGET kyv_test_pch)
    _kyv_pch_target(kyv_test_pch "The precompiled GoogleTest headers of the tests."
                    <gtest/gtest.h> <gmock/gmock.h> ${KYV_STANDARD_HEADERS})
    target_link_libraries(kyv_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(kyv_test_pch PRIVATE ${KYV_TEST_OPTIONS})
    if(NOT KYV_UNIT_TESTS)
      # Built only for a program that uses it.
      set_target_properties(kyv_test_pch PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM kyv_test_pch)
  # The header was compiled with GoogleTest's definitions (-DGTEST_HAS_PTHREAD=1
  # among its options): a driver that does not link GoogleTest takes them too,
  # or the header would not serve it.
  target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>)
endfunction()

# The test suites (TEST/TEST_F and friends) a source defines.
function(kyv_test_suites_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*(TYPED_TEST_P|TYPED_TEST|TEST_P|TEST_F|TEST)[ \t]*\\(")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(TYPED_TEST_P|TYPED_TEST|TEST_P|TEST_F|TEST)[ \t]*\\([ \t]*([A-Za-z_0-9]+)")
      set(macro ${CMAKE_MATCH_1})
      set(suite ${CMAKE_MATCH_2})
      if(macro STREQUAL "TEST_P")
        list(APPEND suites "*/${suite}.*")       # Instance/Suite.Case/N
      elseif(macro MATCHES "^TYPED_TEST")
        list(APPEND suites "${suite}/*.*" "*/${suite}/*.*")
      else()
        list(APPEND suites "${suite}.*")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

function(_kyv_test_cost name label label_key)
  get_target_property(cost ${name} KYV_TEST_COST_${label_key})
  set_tests_properties(${name}.${label} PROPERTIES COST ${cost})
endfunction()

# A label's test of an executable can count under a further label too, so that
# the further label runs it without its suites leaving their own label:
#   kyv_test_also_label(name label further)
function(kyv_test_also_label name label further)
  if(KYV_UNIT_TESTS)
    set_property(TEST ${name}.${label} APPEND PROPERTY LABELS ${further})
  endif()
endfunction()

function(kyv_test_sources name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES" ${ARGN})
  if(NOT A_LABEL)
    message(FATAL_ERROR "kyv_test_sources(${name}): a LABEL is needed")
  endif()
  target_sources(${name} PRIVATE ${A_SOURCES})
  if(NOT KYV_UNIT_TESTS)
    return()
  endif()

  get_target_property(labels ${name} KYV_TEST_LABELS)
  if(NOT labels)
    set(labels "")
  endif()
  list(LENGTH labels count)
  if(count EQUAL 0)
    set_target_properties(${name} PROPERTIES KYV_TEST_PRIMARY ${A_LABEL})
  endif()
  get_target_property(primary ${name} KYV_TEST_PRIMARY)
  string(MAKE_C_IDENTIFIER "${A_LABEL}" label_key)

  # Which suites belong to this label; a suite belongs to one label only.
  foreach(source IN LISTS A_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    kyv_test_suites_of(${path} suites)
    foreach(suite IN LISTS suites)
      string(MAKE_C_IDENTIFIER "KYV_SUITE_${suite}" key)
      get_target_property(owner ${name} ${key})
      if(owner AND NOT owner STREQUAL A_LABEL)
        message(FATAL_ERROR "${name}: the test suite ${suite} has cases under the labels ${owner} and ${A_LABEL}; "
                            "give each label suites of its own")
      endif()
      set_target_properties(${name} PROPERTIES ${key} ${A_LABEL})
      if(NOT A_LABEL STREQUAL primary)
        set_property(TARGET ${name} APPEND PROPERTY KYV_TEST_SUITES_${label_key} ${suite})
        set_property(TARGET ${name} APPEND PROPERTY KYV_TEST_CLAIMED ${suite})
      endif()
    endforeach()
  endforeach()

  # More sources, longer run: ctest starts the long runs first.
  list(LENGTH A_SOURCES added)
  get_target_property(cost ${name} KYV_TEST_COST_${label_key})
  if(NOT cost)
    set(cost 0)
  endif()
  math(EXPR cost "${cost} + ${added}")
  set_target_properties(${name} PROPERTIES KYV_TEST_COST_${label_key} ${cost})
  if(A_LABEL IN_LIST labels)
    return()
  endif()
  set_property(TARGET ${name} APPEND PROPERTY KYV_TEST_LABELS ${A_LABEL})
  # The filters are filled in when the build is generated, after every
  # kyv_test_sources call of the executable.
  if(A_LABEL STREQUAL primary)
    set(claimed "$<TARGET_PROPERTY:${name},KYV_TEST_CLAIMED>")
    set(filter "$<IF:$<BOOL:${claimed}>,-$<JOIN:${claimed},:>,*>")
  else()
    set(suites "$<TARGET_PROPERTY:${name},KYV_TEST_SUITES_${label_key}>")
    set(filter "$<IF:$<BOOL:${suites}>,$<JOIN:${suites},:>,-*>")
  endif()
  add_test(NAME ${name}.${A_LABEL} COMMAND ${name} "--gtest_filter=${filter}")
  set_tests_properties(${name}.${A_LABEL} PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "${KYV_TEST_ENV}"
                       TIMEOUT ${KYV_TEST_TIMEOUT})
  # Deferred to the end of this folder, after every source has been added.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kyv_test_cost [[${name}]] [[${A_LABEL}]] [[${label_key}]])")
endfunction()
