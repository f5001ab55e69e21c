#pragma once
// A render that draws nothing and records what the map hands it: tiles,
// boxes and the frame brackets, in call order. Its hit tests answer from a
// table the test fills.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "halcyx/render/Render.h"

namespace maptest {

using namespace halcyx;

class RecordingRender : public Render {
public:
    // One call the render received.
    struct Call {
        std::string what; // "tile", "box", "begin", "end", "objects"
        uint16_t tile = 0;
        int32_t x = 0;
        int32_t y = 0;
        TileRenderInfo info;
        CornerLights lights;
        IntegerBox box;
        bool filled = false;
    };

    // A viewport of the size, view offset half of it.
    RecordingRender(int32_t width, int32_t height) : Render(nullptr) { setViewportCentered(Rect{0, 0, width, height}); }

    void drawTile(TileRenderInfo& info) override
    {
        Call c{"tile", info.tile, info.x, info.y, info, {}, {}, false};
        if (info.lights != nullptr)
            c.lights = *info.lights;
        calls.push_back(c);
    }
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t tile, const Point&) override
    {
        const auto it = tileCoverage.find(tile);
        return it == tileCoverage.end() ? 0.0f : it->second;
    }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox& box, const IsoProjection&, const ColorVector&, bool filled) override
    {
        calls.push_back(Call{"box", 0, 0, 0, {}, {}, box, filled});
    }
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}
    void objectsDrawn() override
    {
        Call c;
        c.what = "objects";
        calls.push_back(c);
    }
    bool drawsWholeView() override { return wholeView; }

    std::vector<Call> calls;
    std::map<uint16_t, float> tileCoverage; // tileHitTest's answers by tile number
    bool wholeView = false;
};

} // namespace maptest
