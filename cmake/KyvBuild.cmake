# Shared compiler settings and helpers for every target of the project.

find_program(KYV_CCACHE ccache)
if(KYV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KYV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KYV_CCACHE})
endif()

# The world must compute bit-identically on every peer: no contraction of
# floating-point expressions, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math
                    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(KYV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

# Fuzz builds give the whole engine coverage feedback; each target under
# fuzz/ links the libFuzzer driver itself (kyv_fuzzer).
if(KYV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES Clang)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(kyv_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${KYV_ROOT})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

set(KYV_ROOT ${CMAKE_SOURCE_DIR})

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
endfunction()

# Tests: one executable per library; each source carries the CTest label of
# the work it belongs to.
#   kyv_test_executable(name LIBS ...)
#   kyv_test_sources(name LABEL label SOURCES ...)
if(KYV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(KYV_TEST_ENV
    "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
    "LSAN_OPTIONS=suppressions=${KYV_ROOT}/tests/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

function(kyv_test_executable name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${KYV_ROOT})
  target_compile_definitions(${name} PRIVATE
      KYV_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      KYV_SOURCE_DIR="${KYV_ROOT}")
endfunction()

function(kyv_test_sources name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES" ${ARGN})
  target_sources(${name} PRIVATE ${A_SOURCES})
  gtest_add_tests(TARGET ${name} SOURCES ${A_SOURCES} TEST_PREFIX "${name}." TEST_LIST added)
  set_tests_properties(${added} PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "${KYV_TEST_ENV}" TIMEOUT 300)
endfunction()
