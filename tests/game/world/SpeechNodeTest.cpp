// The minimap objective and speech node records across their versions.
#include <gtest/gtest.h>

#include <string>

#include "game/world/MinimapObjective.h"
#include "game/world/SpeechNode.h"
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

// A speech node record of a version whose strings are "<line>.<n>" for line 1 to 6 and n 1 to 3.
std::string speechNodeRecord(int32_t version)
{
    Written w;
    writeTag(w.out, "<speech_node>", version);
    w.out.writeByte(1);
    w.out.writeWideString(WideString("guard"));
    // Each line contributes its text, then its event, and in version 2 a third string, so 1.1,
    // 1.2, 1.3, 2.1 and so on: 18 strings in version 2, 12 in the others.
    for (int32_t line = 1; line <= 6; ++line)
        for (int32_t n = 1; n <= (version == 2 ? 3 : 2); ++n)
            w.out.writeWideString(WideString((std::to_string(line) + "." + std::to_string(n)).c_str()));
    // From version 3 a single default event follows the six lines; version 1 stores none at all.
    if (version >= 3)
        w.out.writeWideString(WideString("default"));
    // A marker right behind the record: reading it back intact proves that the reader took neither
    // too few nor too many bytes.
    w.out.writeInt(0x5EED);
    return w.bytes();
}

// Holds just the latest report, since each one overwrites the last. It sits at namespace scope
// because the sink lambda captures nothing and can reach only static storage.
std::string lastLine;

class SpeechRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        lastLine.clear();
        halcyx::setReportSink([](const char* line) { lastLine = line; });
    }
    void TearDown() override { halcyx::setReportSink(nullptr); }
};

TEST_F(SpeechRecords, EveryVersionOfASpeechNodeEndsWhereItsRecordEnds)
{
    struct Case {
        int32_t version;
        const char* defaultEvent;
    };
    const Case cases[] = {{1, "kept"}, {2, "6.3"}, {3, "default"}};
    for (const Case& c : cases) {
        SpeechNode node;
        node.defaultEvent = WideString("kept");
        BIStream in = readerOf(speechNodeRecord(c.version));
        ASSERT_TRUE(node.read(in)) << c.version;
        EXPECT_EQ(in.readInt(), 0x5EED) << c.version;
        EXPECT_EQ(node.kind, SpeechNode::KindNode);
        EXPECT_EQ(node.name.toUtf8(), "guard");
        EXPECT_EQ(node.lines[5].toUtf8(), "6.1");
        EXPECT_EQ(node.events[5].toUtf8(), "6.2");
        EXPECT_EQ(node.events[0].toUtf8(), "1.2");
        EXPECT_EQ(node.defaultEvent.toUtf8(), c.defaultEvent) << c.version;
    }
}

TEST_F(SpeechRecords, AWrittenSpeechNodeReadsBack)
{
    SpeechNode node;
    node.name = WideString("n");
    node.lines[2] = WideString("L3");
    node.events[4] = WideString("E5");
    node.defaultEvent = WideString("D");
    Written w;
    ASSERT_TRUE(node.write(w.out));
    SpeechNode back;
    BIStream in = readerOf(w.bytes());
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.lines[2].toUtf8(), "L3");
    EXPECT_EQ(back.events[4].toUtf8(), "E5");
    EXPECT_EQ(back.defaultEvent.toUtf8(), "D");
    // A peek of -1 means end of stream: the reader consumed everything the writer put out.
    EXPECT_EQ(in.peek(), -1);
}

TEST_F(SpeechRecords, AnotherTagIsReportedAndLeavesTheRecordAsItWas)
{
    Written w;
    writeTag(w.out, "<mnob>", 2);
    w.out.writeInt(0x5EED);
    SpeechNode node;
    node.name = WideString("old");
    BIStream in = readerOf(w.bytes());
    EXPECT_FALSE(node.read(in));
    EXPECT_NE(lastLine.find("invalid speech node"), std::string::npos);
    EXPECT_EQ(node.name.toUtf8(), "old");
    EXPECT_EQ(in.readInt(), 0x5EED) << "the stream stands after the tagged header";

    Written other;
    writeTag(other.out, "<speech_node>", 3);
    MinimapObjective objective;
    // A preset value, so that a refused read which still touched the fields would show.
    objective.x = 9;
    BIStream otherIn = readerOf(other.bytes());
    EXPECT_FALSE(objective.read(otherIn));
    EXPECT_NE(lastLine.find("invalid minimap objective"), std::string::npos);
    EXPECT_EQ(objective.x, 9);
}

TEST_F(SpeechRecords, ObjectivesOfVersionOneAreNotNumbered)
{
    Written w;
    writeTag(w.out, "<mnob>", 1);
    for (int32_t v : {12, 34})
        w.out.writeInt(v);
    w.out.writeWideString(WideString("goal"));
    w.out.writeInt(2);
    w.out.writeInt(1);
    MinimapObjective objective;
    // Preset to a nonzero number to show that reading version 1 resets the order to 0, unlike a
    // speech node's default event, which stays.
    objective.order = 5;
    BIStream in = readerOf(w.bytes());
    ASSERT_TRUE(objective.read(in));
    EXPECT_EQ(objective.y, 34);
    EXPECT_EQ(objective.key.toUtf8(), "goal");
    EXPECT_EQ(objective.size, 2);
    EXPECT_EQ(objective.kind, 1);
    EXPECT_EQ(objective.order, 0);

    // The written record must carry the order although the objective was read from version 1, or 3
    // would come back as 0.
    objective.order = 3;
    Written back;
    ASSERT_TRUE(objective.write(back.out));
    MinimapObjective again;
    BIStream backIn = readerOf(back.bytes());
    ASSERT_TRUE(again.read(backIn));
    EXPECT_EQ(again.order, 3);
    EXPECT_EQ(again.x, 12);
}

} // namespace
} // namespace kyv
