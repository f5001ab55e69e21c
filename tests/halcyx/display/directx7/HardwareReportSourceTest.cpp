// The Direct3D side's reports name the source and line the log has always
// shown for them: the immediate tile path, the render list's cursor marker
// and the texture factory.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/halcyx/display/directx7/HardwareDisplayFixture.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/display/directx7/RenderList.h"
#include "halcyx/image/Image32.h"
#include "platform/HardwareCanvas.h"

using namespace halcyx;
using namespace displaytest;

namespace {

// Adds nothing to the hardware fixture, so the skip for environments without render targets and
// the open() helper apply here unchanged.
class HardwareReportSource : public HardwareDisplayTest {};

// Builds the complete log line, newline included, because the test compares whole reports and not
// fragments. The source is given without a file extension, as the reports print it.
std::string hardwareWarning(const char* source, int line, const char* text)
{
    return std::string("warning: ") + source + "(" + std::to_string(line) + "): warning: " + text + "\n";
}

} // namespace

TEST_F(HardwareReportSource, RefusedBlocksAndMissingFormatsNameTheirSourceAndLine)
{
    DD7Display* d = open();
    ASSERT_TRUE(d);
    // A reference into the display, not a copy: blocks refused through it are refused for the
    // display's next draw.
    DD7RenderState& rs = d->renderState();
    std::vector<uint32_t> pixels(16 * 16, 0xFF808080u);
    RefPtr<DD7Texture> texture = d->createTextureFromPixels(pixels.data(), 16, 16, 16, 0);
    ASSERT_TRUE(texture);
    // Forgets the current block and the last draw kind first, so that each draw has to choose its
    // block anew.
    const auto tile = [&](bool seeThrough) {
        rs.current = None;
        ImmediateDrawing::lastDrawKind = 0;
        d->immediateDrawing().drawTile(*d, texture.get(), Point{10, 10}, ColorVector::white, 0.0f, nullptr,
                                       seeThrough, Rect{0, 0, 800, 600});
    };
    // Blocks are numbered from 1 and the array from 0, hence the minus one. A block numbered 0
    // must not be passed: the cast would turn -1 into a huge index.
    const auto refuse = [&](std::initializer_list<int32_t> blocks) {
        for (int32_t block : blocks)
            rs.allowed[static_cast<size_t>(block - 1)] = false;
    };
    // Copied by value, since refusals overwrite the original and would otherwise add up from case
    // to case.
    const std::array<bool, kRenderStateBlockCount> probed = rs.allowed;

    const struct {
        const char* what;
        std::function<void()> act;
        std::string report;
    } cases[] = {
        {"an opaque tile without either tile block",
         [&] {
             // Either block can serve an opaque tile, so both must be refused before the report
             // appears.
             refuse({GTexGA, GTexA});
             tile(false);
         },
         hardwareWarning("halcyx/display/directx7/dd7_renderdirect", 89, "No render state")},
        {"a see-through tile without an additive block",
         [&] {
             refuse({GTexGA, GTexAddAlpha, GTexAdd});
             tile(true);
         },
         hardwareWarning("halcyx/display/directx7/dd7_renderdirect", 99, "No render state")},
        {"the cursor marker without the shade block",
         [&] {
             refuse({Shade});
             rs.current = None;
             RenderList::drawCursorMarker(*d);
         },
         hardwareWarning("halcyx/display/directx7/dd7_renderlist", 472, "No render state")},
        {"a picture without a texture format",
         [&] {
             // The loop restores only the allowed blocks, so this case has to put the format list
             // back itself.
             const std::vector<TextureFormat> formats = d->textureFormats();
             d->textureFormats().clear();
             RefPtr<Image32> picture = makeRef<Image32>(Size{4, 4});
             EXPECT_FALSE(d->createTextureFromImage(picture.get()));
             d->textureFormats() = formats;
         },
         hardwareWarning("halcyx/display/directx7/dd7_display_tex", 1027,
                         "Could not find format to create surface for ImageZAR")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rs.allowed = probed;
        reports().clear();
        c.act();
        // Comparing the whole list also fails the case if a second report turns up.
        EXPECT_EQ(reports(), (std::vector<std::string>{c.report}));
    }
    rs.allowed = probed;
}
