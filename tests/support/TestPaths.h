#pragma once
// The folders a test program works with: the build's generated content
// (KYV_DATA_DIR), the source tree (KYV_SOURCE_DIR) and the program's own
// output folder (KYV_TEST_OUTPUT_DIR), each a std::string. They are written
// into one generated source of each test program when the build is
// configured (kyv_test_executable), not into every test file, so that a test
// file compiles to the same object in any checkout and a fresh clone reuses
// what the compiler cache holds.
#include <string>

namespace kyvtest {

const std::string& dataFolder();
const std::string& sourceFolder();
const std::string& outputFolder();

} // namespace kyvtest

#define KYV_DATA_DIR (::kyvtest::dataFolder())
#define KYV_SOURCE_DIR (::kyvtest::sourceFolder())
#define KYV_TEST_OUTPUT_DIR (::kyvtest::outputFolder())
