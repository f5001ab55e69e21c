// The importer's and the sprite reader's warnings name the loader's and the
// sprite data's source, as the log has always shown them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "SpriteTestSupport.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {
namespace {

using namespace halcyx::test;
namespace fs = std::filesystem;

// Never reports a cancel, so an import can end early only because of the files it is given.
class QuietStatus : public Status {
public:
    void setTitle(const WideString&) override {}
    void setProgress(int32_t, int32_t) override {}
    bool isCancelled() override { return false; }
};

// True when the line is "<source>(<line>): warning: <text>\n".
bool reportedFrom(const std::string& line, const std::string& source, const std::string& text)
{
    // The line number between head and tail may be any run of digits, as it moves with the code.
    // For "src(12): warning: text\n" the part left over is "12".
    const std::string head = source + "(";
    const std::string tail = "): warning: " + text + "\n";
    // The extra 1 demands at least one digit. This test comes first because the subtractions below
    // are unsigned and would wrap around on a shorter line.
    if (line.size() < head.size() + tail.size() + 1 || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
    return std::regex_match(number, std::regex("[0-9]+"));
}

TEST(SpriteReportSource, ImporterWarningsNameTheLoader)
{
    const fs::path root = useScratchFolder("SpriteReportSourceImporter");
    const std::vector<Argb> block = frameWithBlock(8, 8, 1, 1, 5, 6, 0xFFC81E1E);
    const struct {
        const char* file;
        bool thirtyTwoBits;
        std::string warning;
    } cases[] = {
        {"Walk_base_0.png", true, "too many substrings, animation png does not comply with naming standard"},
        {"Walk_base_r_0000.png", true,
         "could not extract rotation, animation png does not comply with naming standard"},
        {"Walk_base_0_x.png", true, "could not extract frame, animation png does not comply with naming standard"},
        {"Walk_base_-1_0000.png", true,
         "rotation -1 out of range, animation png does not comply with naming standard"},
        {"Walk_Arms_0_0000.png", true, "Invalid segment name Arms"},
        {"Walk_base_0_0001.png", false, "could not open file frames/Walk_base_0_0001.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The folder is emptied for each case; a bad file left from the one before would add its
        // own warnings and upset the count of two.
        fs::remove_all(root / "frames");
        fs::create_directories(root / "frames");
        writePng(root / "frames" / "Walk_base_0_0000.png", 8, 8, block);
        // A well-formed neighbour is written first, so the second file is what fails. The last
        // case has a proper name too and differs in not being written with 32 bits.
        writePng(root / "frames" / c.file, 8, 8, block, c.thirtyTwoBits);
        WarningCapture warnings;
        AnimationImporter importer;
        QuietStatus status;
        // No any.png is ever created: the import works from the folder in the path and the files
        // it finds there.
        EXPECT_FALSE(importer.import(WideString("frames/any.png"), status, false));
        // Two lines in a fixed order: first the specific cause, then the general message that the
        // segment failed.
        ASSERT_EQ(warnings.lines().size(), 2u);
        EXPECT_TRUE(reportedFrom(warnings.lines()[0], "halcyx/sprite/anim_loader", c.warning)) << warnings.lines()[0];
        EXPECT_TRUE(reportedFrom(warnings.lines()[1], "halcyx/sprite/anim_loader", "error loading segment"))
            << warnings.lines()[1];
    }
}

TEST(SpriteReportSource, BadExtentsNameTheSpriteData)
{
    // A single record with one frame and one cell whose right edge, 1, lies left of its left edge,
    // 5. Reading succeeds, so the warning is the only sign.
    MemoryOutput out;
    writeTaggedHeader(TaggedHeader{String("<spranim>"), 1}, out.stream());
    out.stream().writeUInt(0);
    out.stream().writeString(String("bad"));
    out.stream().writeUInt(1);
    out.stream().writeUInt(1);
    for (int32_t v : {5, 5, 1, 9})
        out.stream().writeInt(v);
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    MemoryInput in(out.bytes());
    WarningCapture warnings;
    EXPECT_TRUE(animation->read(in.stream()));
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_TRUE(reportedFrom(warnings.lines()[0], "halcyx/sprite/sprite_data", "Sprite with bad screen extents"))
        << warnings.lines()[0];
}

} // namespace
} // namespace halcyx
