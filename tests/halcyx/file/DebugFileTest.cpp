/*
 * Drives the debug output path from the warning macro down to the debugger output. A shared static
 * file serves as the debug stream until another is set, and setting null brings it back. Tests of
 * the Win32 stream install a sink that appends each text it gets to a global vector, so one entry
 * stands for one call. Set-up empties that vector, and tear-down removes the stream and the sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/DebugFile.h"
#include "halcyx/file/DebugStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/Win32DebugStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "platform/DebugOutput.h"

namespace halcyx {
namespace {

std::vector<std::string> g_outputs;
void captureOutput(const char* text)
{
    g_outputs.emplace_back(text);
}

// Captures the debugger output; restores the first debug stream afterwards.
class DebugStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = warningChannel;
        g_outputs.clear();
        platform::setDebugOutputSink(captureOutput);
    }
    void TearDown() override
    {
        warningChannel = saved_;
        setDebugStream(nullptr);
        platform::setDebugOutputSink(nullptr);
    }
    ReportChannel saved_;
};

TEST(DebugFile, TheStaticInstanceSurvivesReleases)
{
    DebugFile& file = debugFile();
    EXPECT_EQ(&file, &debugFile());
    // The count is 2 with no reference held here, so one release leaves 1 and the object lives on.
    // The retain below puts the count back for whatever uses the file next.
    EXPECT_EQ(file.refCount(), 2);
    EXPECT_EQ(file.release(), 1);
    EXPECT_EQ(file.retain(), 2);
}

TEST(DebugFile, AnswersLikeAPlainFile)
{
    DebugFile& file = debugFile();
    EXPECT_TRUE(file.className() == WideString("File"));
    EXPECT_EQ(file.seek(0), -1);
    EXPECT_EQ(file.seekRelative(4), -1);
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.tell(), 0);
    EXPECT_EQ(file.write("debug file test\n", 16), 16);
    EXPECT_EQ(file.flush(), 0);
}

TEST_F(DebugStreamTest, Win32DebugStreamPassesShortWritesWholeAndLongOnesByteByByte)
{
    RefPtr<Win32DebugStream> stream = makeRef<Win32DebugStream>();
    // The limit lies between these two lengths: 1023 bytes arrive as one call, 1024 bytes as 1024
    // calls.
    std::string a(1023, 'a');
    EXPECT_EQ(stream->write(a.data(), 1023), 1023);
    ASSERT_EQ(g_outputs.size(), 1u);
    EXPECT_EQ(g_outputs[0], a);

    g_outputs.clear();
    std::string b(1024, 'b');
    EXPECT_EQ(stream->write(b.data(), 1024), 1024);
    EXPECT_EQ(g_outputs.size(), 1024u);
    EXPECT_EQ(stream->className(), WideString("File"));
    EXPECT_EQ(stream->seek(0), -1);
    EXPECT_EQ(stream->tell(), -1);
    char c;
    EXPECT_EQ(stream->read(&c, 1), 0);
}

TEST_F(DebugStreamTest, TheReportersLinesGoToTheCurrentDebugStream)
{
    EXPECT_EQ(debugStream(), &debugFile());
    RefPtr<StringFile> text = makeRef<StringFile>(String());
    setDebugStream(text.get());
    EXPECT_EQ(debugStream(), text.get());
    // One reference is the test's, the other the debug stream's; the switch below gives the second
    // one back.
    EXPECT_EQ(text->refCount(), 2);
    HX_WARNING("to the stream %d", 1);
    EXPECT_NE(text->text().find(String("warning: to the stream 1")), -1);

    // The stream the process entry makes: the lines reach the debugger output.
    setDebugStream(makeRef<Win32DebugStream>().get());
    EXPECT_EQ(text->refCount(), 1);
    HX_WARNING("to the debugger");
    ASSERT_EQ(g_outputs.size(), 1u);
    EXPECT_NE(g_outputs[0].find("warning: to the debugger"), std::string::npos);

    setDebugStream(nullptr);
    EXPECT_EQ(debugStream(), &debugFile());
}

} // namespace
} // namespace halcyx
