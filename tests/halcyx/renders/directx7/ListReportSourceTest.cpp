// The render list's items report a refused state block under the render
// list's source, each at the line of its own drawing mode.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/renders/directx7/RenderItem_Box3D.h"
#include "halcyx/renders/directx7/RenderItem_Sprite.h"
#include "platform/HardwareCanvas.h"
#include "tests/halcyx/display/directx7/HardwareDisplayFixture.h"

using namespace halcyx;
using namespace displaytest;

namespace {

// Draws single render list items on a hardware display after switching off some of its state
// blocks, and compares the collected reports with the one warning expected. The block table, the
// current block and the report list are shared by all the draws, so each case first puts them into
// a known state: table set, current block cleared, reports emptied, and only then the draw.
class ListReportSource : public HardwareDisplayTest {};

// The number in the parentheses belongs to the render list's source, not to this test. The closing
// newline is part of the comparison.
std::string listWarning(int line)
{
    return "warning: halcyx/display/directx7/dd7_renderlist(" + std::to_string(line) + "): warning: No render state\n";
}

} // namespace

TEST_F(ListReportSource, RefusedBlocksNameTheLineOfTheItemsMode)
{
    DD7Display* d = open();
    ASSERT_TRUE(d);
    DD7RenderState& rs = d->renderState();
    // A copy, taken before any block is refused, because the cases below overwrite the table in
    // place.
    const std::array<bool, kRenderStateBlockCount> probed = rs.allowed;

    // A one-layer sprite cell with its texture.
    RefPtr<Image32> image = makeRef<Image32>(Size{8, 8});
    {
        Image::Access access(image.get());
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                image->setPixel(Point{x, y}, Color32::rgb(200, 100, 50));
    }
    // The same colour as the picture, opaque: C8, 64 and 32 are 200, 100 and 50.
    std::vector<uint32_t> pixels(64, 0xFFC86432u);
    SpriteCell cell;
    cell.extent = Rect{0, 0, 8, 8};
    cell.layers[0].picture = ImageZAR::constructFromImage(image.get(), 0);
    cell.layers[0].texture = d->createTextureFromPixels(pixels.data(), 8, 8, 8, 0);
    ASSERT_TRUE(cell.layers[0].picture && cell.layers[0].texture);
    const std::array<RenderItem_Sprite::Colourise, 4> plain{};
    const Rect screen{0, 0, 800, 600};

    // The line expected tells which mode was chosen. Rows one and three both have opacity 1, yet
    // the checker flag moves the report from 913 to 887.
    const struct {
        const char* what;
        std::initializer_list<int32_t> refused;
        float opacity;
        bool checker;
        int line;
    } sprites[] = {
        {"opaque sprite without the alpha block", {GTexGA, GTexA}, 1.0f, false, 913},
        {"faded sprite without an additive block", {GTexGA, GTexAddAlpha, GTexAdd}, 0.5f, false, 907},
        {"see-through copy without an additive block",
         {GTexGA, GTexAddAlpha, GTexAdd, DualAlphaV1, DualAlphaV2, DualAlphaV3},
         1.0f,
         true,
         887},
    };
    for (const auto& c : sprites) {
        SCOPED_TRACE(c.what);
        rs.allowed = probed;
        // Block numbers start at 1 and table slots at 0, so block 1 is slot 0.
        for (int32_t block : c.refused)
            rs.allowed[static_cast<size_t>(block - 1)] = false;
        // No block counts as current, so the outcome does not depend on what the previous draw
        // left set.
        rs.current = None;
        reports().clear();
        RenderItem_Sprite(100, 100, nullptr, &cell, plain, c.opacity, c.checker, ColorVector::white, screen).draw(*d);
        // Comparing the whole list also fails on a second report or on none.
        EXPECT_EQ(reports(), (std::vector<std::string>{listWarning(c.line)}));
    }

    // A box without any of its three shading blocks.
    rs.allowed = probed;
    for (int32_t block : {ShadeFAlpha, ShadeVAlpha, Shade})
        rs.allowed[static_cast<size_t>(block - 1)] = false;
    rs.current = None;
    reports().clear();
    RenderItem_Box3D({0, 0, 0, 32, 32, 32}, 0xFFFFFFFFu, 400.0f, 300.0f, IsoProjection(), screen).draw(*d);
    EXPECT_EQ(reports(), (std::vector<std::string>{listWarning(1187)}));
    rs.allowed = probed;
}
