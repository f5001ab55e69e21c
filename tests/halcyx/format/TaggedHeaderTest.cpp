/*
 * Checks how a tagged header, a text tag and a decimal version each ended by a 0 byte, passes
 * through the binary streams. The first table writes each header into an empty in-memory file,
 * compares the bytes, then rewinds the same file and reads the header back. The second feeds
 * malformed bytes straight to the reader and checks the fields, the stream state and how far the
 * file was consumed.
 */
#include <gtest/gtest.h>

#include <string>

#include "StreamTestSupport.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::fileWith;

TEST(TaggedHeader, WritesTagAndDecimalVersion)
{
    struct Case {
        const char* tag;
        int32_t version;
        std::string bytes;
    };
    // The explicit lengths keep the embedded 0 bytes, at which a plain C string would end:
    // "<tile>" and "10" give 6 + 1 + 2 + 1 = 10. The literals are split after \0 because "\010" in
    // one piece would be a single octal escape.
    const Case cases[] = {
        {"<tile>", 10,
         std::string("<tile>\0"
                     "10\0",
                     10)},
        {"<zar>", 4,
         std::string("<zar>\0"
                     "4\0",
                     8)},
        {"<x>", -12,
         std::string("<x>\0"
                     "-12\0",
                     8)},
        {"<sprite>", 0,
         std::string("<sprite>\0"
                     "0\0",
                     11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto file = fileWith("");
        BOStream out(file.get(), true);
        writeTaggedHeader(TaggedHeader{String(c.tag), c.version}, out);
        EXPECT_TRUE(out.good());
        EXPECT_EQ(bytesOf(*file), c.bytes);

        // Writing left the shared file positioned at its end, so it must go back before reading.
        file->seek(0);
        BIStream in(file.get(), true);
        TaggedHeader header;
        readTaggedHeader(header, in);
        EXPECT_TRUE(header.tag == String(c.tag));
        EXPECT_EQ(header.version, c.version);
        EXPECT_TRUE(in.good());
        // The reader takes the final 0 byte too, and reaching the exact end still leaves the
        // stream good.
        EXPECT_EQ(in.tell(), static_cast<int32_t>(c.bytes.size()));
    }
}

TEST(TaggedHeader, MalformedHeadersReadAsEmptyOrZero)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* tag;
        int32_t version;
        uint32_t state;
        // File position after the read. With an empty tag it is 1, so the "5" behind it is never
        // read as a version.
        int32_t consumed;
    };
    const Case cases[] = {
        // Four digits do not fit: version 0, the stream left on the 0 byte after them.
        {"four-digit version",
         std::string("<tile>\0"
                     "1000\0",
                     12),
         "<tile>", 0, 0, 11},
        {"blank and sign",
         std::string("<t>\0"
                     " +7\0",
                     8),
         "<t>", 7, 0, 8},
        {"digits then letters",
         std::string("<t>\0"
                     "3a\0",
                     7),
         "<t>", 3, 0, 7},
        {"no digits",
         std::string("<t>\0"
                     "x\0",
                     6),
         "<t>", 0, 0, 6},
        {"600 bytes without a 0", std::string(600, 'a'), "", 0, 0, 500},
        {"empty file", "", "", 0, Stream::End | Stream::Fail, 0},
        {"tag ends at the end of the file", "<til", "<til", 0, Stream::End | Stream::Fail, 4},
        {"empty tag",
         std::string("\0"
                     "5\0",
                     3),
         "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = fileWith(c.bytes);
        BIStream in(file.get(), true);
        // Filled beforehand so that a field the reader leaves untouched shows up as "old" or 99.
        TaggedHeader header{String("old"), 99};
        readTaggedHeader(header, in);
        EXPECT_TRUE(header.tag == String(c.tag));
        EXPECT_EQ(header.version, c.version);
        EXPECT_EQ(in.state(), c.state);
        EXPECT_EQ(file->tell(), c.consumed);
    }
}

} // namespace
} // namespace halcyx
