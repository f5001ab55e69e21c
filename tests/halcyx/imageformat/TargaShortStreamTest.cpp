// Targa: a stream too short for even the most compact coding of the header's
// picture is refused before the picture is made.
#include <gtest/gtest.h>

#include "ImageFormatTestSupport.h"
#include "halcyx/imageformat/TargaFormat.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

Bytes headerOf(uint8_t type, uint32_t width, uint32_t height, uint8_t depth, uint8_t descriptor, uint8_t idLength = 0)
{
    Bytes b(18, 0);
    b[0] = idLength;
    b[2] = type;
    b[12] = uint8_t(width);
    b[13] = uint8_t(width >> 8);
    b[14] = uint8_t(height);
    b[15] = uint8_t(height >> 8);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

RefPtr<Image> readShortTga(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return TargaFormat().read(input.stream());
}

TEST(TargaShortStream, StreamTooShortForThePictureIsRefusedBeforeItIsMade)
{
    // Even the most compact coding needs a packet of one pixel for every 128 pixels.
    Bytes packedFour = headerOf(10, 128, 4, 24, 0);
    for (int i = 0; i < 4; ++i)
        append(packedFour, {0xFF, 7, 7, 7});
    Bytes packedThree = packedFour;
    packedThree.resize(packedThree.size() - 4);
    struct Case {
        const char* name;
        Bytes bytes;
        bool read;
    } cases[] = {
        {"header alone of 8000 x 8000", headerOf(2, 8000, 8000, 32, 0), false},
        {"header alone, id field cut", headerOf(2, 2, 2, 24, 0x20, 40), false},
        {"four runs of 128", packedFour, true},
        {"three runs of 128", packedThree, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(readShortTga(c.bytes)), c.read);
    }
}

} // namespace
} // namespace halcyx
