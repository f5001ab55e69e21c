// The generator's record of the warnings it reported while it wrote the
// content: a template, table, sprite or mission that makes the engine warn is
// caught at build time, not first in a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "tests/support/TestPaths.h"

namespace {

TEST(GenerationWarningsContent, TheContentWasGeneratedWithoutAWarning)
{
    const std::filesystem::path log = std::filesystem::path(KYV_DATA_DIR) / "generation-warnings.txt";
    std::ifstream in(log, std::ios::binary);
    ASSERT_TRUE(in) << log << " is missing: the generator keeps it beside the data";
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "");
}

} // namespace
