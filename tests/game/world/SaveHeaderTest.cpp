// The header in front of a saved game: both versions, the size text, a file
// of another kind, and the images an empty header still carries.
#include <gtest/gtest.h>

#include <string>

#include "game/gui/SaveHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/MissionFiles.h"

namespace kyv {
namespace {

using halcyx::BIStream;
using halcyx::WideString;
using test::readerOf;
using test::writeTag;
using test::Written;

// Saved-game headers are written to bytes in memory or to a scratch folder, read back, and
// compared field by field with what went in. Some inputs are put together by hand instead, to pin
// the byte layout, the older version and the refusals. The fixture routes error reports into this
// string, which has to be emptied before a check that looks for a fresh report. A read shows its
// result in three places: the stream's failed state, the header's fields and the reported text.
std::string reported;

class SaveHeaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        reported.clear();
        halcyx::setReportSink([](const char* line) { reported += line; });
    }
    // Takes the sink away again, so that reports made after the test no longer land in this file's
    // string.
    void TearDown() override { halcyx::setReportSink(nullptr); }

    // The bytes of one empty ZAR image block.
    static std::string emptyImageBlock()
    {
        Written w;
        halcyx::ImageZAR::constructEmpty()->write(w.out);
        return w.bytes();
    }
};

TEST_F(SaveHeaders, AnEmptyRecordCarriesEightEmptyImagesAndZeroHitPoints)
{
    // The images are left unset here; write() has to fill them in with empty ones before it can
    // store them.
    SaveHeader header;
    Written w;
    header.write(w.out);
    ASSERT_FALSE(w.out.failed());
    EXPECT_TRUE(header.preview && header.thumbnail && header.portraits[5]) << "the writer keeps what it made";

    const std::string bytes = w.bytes();
    // Eleven bytes: the seven of the tag, a zero, the version as the character 2, a zero, and the
    // flags byte 0. The length is given because the text holds zeros, and \000 takes its full
    // three digits so that the 2 stays a character.
    const std::string front = std::string("<saveh>\0002\000\000", 11);
    const std::string emptyText("\0\0\0\x80", 4);
    std::string expected = front;
    for (int i = 0; i < 5; ++i)
        expected += emptyText;
    for (int i = 0; i < 8; ++i)
        expected += emptyImageBlock();
    // Six floats of 0.0f, four bytes each.
    expected += std::string(24, '\0');
    EXPECT_EQ(bytes, expected);

    SaveHeader back;
    // A value other than zero, so that the zero found afterwards must come from the record.
    back.portraitHitPoints[2] = 7.0f;
    BIStream in = readerOf(bytes);
    back.read(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(back.portraitHitPoints[2], 0.0f);
    for (const auto* image : {&back.preview, &back.thumbnail, &back.portraits[0], &back.portraits[5]}) {
        ASSERT_TRUE(*image);
        EXPECT_EQ((*image)->width(), 0);
        EXPECT_EQ((*image)->height(), 0);
    }
}

TEST_F(SaveHeaders, AVersionOneHeaderHasNoSpeechFile)
{
    Written w;
    writeTag(w.out, "<saveh>", 1);
    w.out.writeByte(1);
    // Four texts where version 2 has five: the speech file, first in version 2, is absent.
    for (const char* text : {"name", "leader", "place", "date"})
        w.out.writeWideString(WideString(text));
    for (int i = 0; i < 8; ++i)
        halcyx::ImageZAR::constructEmpty()->write(w.out);
    for (float hitPoints : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.5f})
        w.out.writeFloat(hitPoints);

    SaveHeader header;
    // Set beforehand to show that reading version 1 leaves this field alone.
    header.speechFile = WideString("kept.txt");
    BIStream in = readerOf(w.bytes());
    header.read(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(header.flags, 1);
    EXPECT_EQ(header.speechFile.toUtf8(), "kept.txt");
    EXPECT_EQ(header.name.toUtf8(), "name");
    EXPECT_EQ(header.date.toUtf8(), "date");
    EXPECT_EQ(header.portraitHitPoints[5], 6.5f);
}

TEST_F(SaveHeaders, AFullRecordReadsBack)
{
    SaveHeader header;
    header.flags = 1;
    header.speechFile = WideString("missions/demo/demo.txt");
    header.name = WideString("save");
    header.leaderName = WideString("Ash");
    header.location = WideString("Gate");
    header.date = WideString("day 2");
    header.portraitHitPoints = {10, 20, 30, 0, 0, 0};
    Written w;
    header.write(w.out);
    SaveHeader back;
    // The extra bytes stand for the game that follows the header; a read that took too much would
    // swallow the m.
    BIStream in = readerOf(w.bytes() + "more");
    back.read(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(back.speechFile.toUtf8(), "missions/demo/demo.txt");
    EXPECT_EQ(back.leaderName.toUtf8(), "Ash");
    EXPECT_EQ(back.location.toUtf8(), "Gate");
    EXPECT_EQ(back.portraitHitPoints[1], 20.0f);
    EXPECT_EQ(in.readChar(), 'm') << "the record ends where the game begins";
}

TEST_F(SaveHeaders, AMissionWithoutHeaderIsAnUnknownFileType)
{
    // The first input lacks the tag, the second has the tag with version 3. Both must be refused
    // before a text is stored, yet the size text is filled in.
    for (const std::string& bytes : {test::worldFile(70, "body"), std::string("<saveh>\0003\0", 10)}) {
        reported.clear();
        SaveHeader header;
        header.name = WideString("untouched");
        BIStream in = readerOf(bytes);
        header.read(in);
        EXPECT_TRUE(in.failed());
        EXPECT_NE(reported.find("Unknown file type"), std::string::npos);
        EXPECT_EQ(header.name.toUtf8(), "untouched");
        EXPECT_EQ(header.sizeText.toUtf8(), "0K");
    }
}

TEST_F(SaveHeaders, TheSizeTextCountsWholeKibibytesOfTheFile)
{
    Written w;
    SaveHeader().write(w.out);
    const std::string record = w.bytes();
    // Keeps size - record.size() below from wrapping round, as both are unsigned.
    ASSERT_LT(record.size(), 1023u);
    for (const auto& [size, text] : {std::pair<size_t, const char*>{1023, "0K"}, {1024, "1K"}, {2047, "1K"}}) {
        SaveHeader header;
        BIStream in = readerOf(record + std::string(size - record.size(), '\0'));
        header.read(in);
        EXPECT_FALSE(in.failed());
        EXPECT_EQ(header.sizeText.toUtf8(), text) << size;
    }
}

TEST_F(SaveHeaders, ReadingFromAFile)
{
    test::ScratchFolder folder;
    SaveHeader saved;
    saved.flags = 1;
    Written w;
    saved.write(w.out);
    folder.write("saves/campaign.sav", w.bytes() + test::worldFile(70, "body"));
    // The front and the five empty texts take 11 + 20 = 31 bytes and the hit points another 24, so
    // 40 bytes cannot hold a whole record.
    folder.write("saves/cut.sav", w.bytes().substr(0, 40));
    SaveHeader header;
    EXPECT_TRUE(header.readFromFile(WideString("saves/campaign.sav")));
    EXPECT_EQ(header.flags, 1);
    EXPECT_FALSE(header.readFromFile(WideString("saves/cut.sav")));
    SaveHeader untouched;
    EXPECT_FALSE(untouched.readFromFile(WideString("saves/none.sav")));
    // A refused read still sets the size text, so an empty one shows that nothing was read.
    EXPECT_TRUE(untouched.sizeText.isEmpty());
}

} // namespace
} // namespace kyv
