// The burst an explosive shows where it goes off, as the map view draws its
// impact picture: every shipped weapon and trap with a blast radius bursts in
// a picture that covers at least half the width of the ground its blast
// reaches, on screen, and stays in sight for most of a second, so that a
// blast that hurts nobody (a thrown grenade that misses) is still seen to go
// off where it landed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/image/Image32.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/math/Region.h"
#include "tests/content/ContentTestSupport.h"

namespace blastpicture {
namespace {

using halcyx::WideString;
namespace fs = std::filesystem;

const fs::path contentCore = KYV_DATA_DIR + "/core";
// The floor the burst is drawn over: the grey of the shipped stone floor.
const halcyx::Color32 kFloor = halcyx::Color32::rgb(150, 150, 142);

// One burst as the view plays it: the widest a frame draws (pixels that stand out from the floor) and how long
// the frames that draw anything stay.
struct Burst {
    int32_t widest = 0;
    int32_t shownMs = 0;
};

// The width of the pixels of one drawn frame that differ from the floor by more than a glance misses.
int32_t drawnWidth(const halcyx::Sprite& sprite, int32_t animation, int32_t frame)
{
    const int32_t side = 600;
    auto image = halcyx::makeRef<halcyx::Image32>(halcyx::Size{side, side});
    {
        halcyx::Image::Access access(image.get());
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                image->setPixel(halcyx::Point{x, y}, kFloor);
    }
    halcyx::Region region;
    region.addRect(halcyx::Rect{0, 0, side, side});
    halcyx::DrawContext context(image.get(), region, halcyx::Point{0, 0});
    const std::array<halcyx::ColorVector, 4> white{halcyx::ColorVector::white, halcyx::ColorVector::white,
                                                   halcyx::ColorVector::white, halcyx::ColorVector::white};
    sprite.drawCell(context, halcyx::Point{side / 2, side / 2}, animation, frame, 0, white, {0, 0, 0, 0},
                    {0, 0, 0, 0});
    halcyx::Image::Access access(image.get());
    int32_t left = side;
    int32_t right = -1;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const halcyx::Color32 c = image->getPixel(halcyx::Point{x, y});
            const int32_t d = std::max({std::abs(c.r - kFloor.r), std::abs(c.g - kFloor.g), std::abs(c.b - kFloor.b)});
            if (d > 48) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < left ? 0 : right - left + 1;
}

// Plays the sprite's "default" sequence as written: a pause code (-3) sets the time each later frame stays,
// the other codes take no time.
Burst playBurst(const halcyx::Sprite& sprite)
{
    Burst burst;
    const int32_t index = sprite.findSequence(WideString("default"));
    if (index < 0)
        return burst;
    const halcyx::SpriteSequence& sequence = sprite.getSequence(static_cast<uint16_t>(index));
    int32_t pause = 0;
    for (size_t i = 0; i < sequence.frames.size(); ++i) {
        const int16_t entry = sequence.frames[i];
        if (entry == -3 && i + 1 < sequence.frames.size()) {
            pause = sequence.frames[++i];
            continue;
        }
        if (entry < 0)
            continue;
        const int32_t width = drawnWidth(sprite, sequence.animation, entry);
        burst.widest = std::max(burst.widest, width);
        if (width > 0)
            burst.shownMs += pause;
    }
    return burst;
}

// The on-screen width of the ground a blast of the radius (world units) reaches.
float blastWidth(float radius)
{
    const float along = radius * 0.70710678f;
    const halcyx::IsoProjection& projection = halcyx::defaultProjection();
    return projection.projectFloat(halcyx::Vector3(along, 0.0f, -along)).x -
        projection.projectFloat(halcyx::Vector3(-along, 0.0f, along)).x;
}

class BlastPictureContentTest : public kyvcontenttest::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        kyv::registerEntityClasses();
    }
    kyvcontenttest::ContentEntityWorld world;
};

TEST_F(BlastPictureContentTest, EveryExplosiveBurstsWiderThanHalfItsBlastForMostOfASecond)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(contentCore / "entities/weapons"))
        if (entry.is_regular_file() && entry.path().extension() == ".ent")
            files.push_back(fs::relative(entry.path(), contentCore).generic_string());
    std::sort(files.begin(), files.end());
    int32_t explosives = 0;
    bool grenade = false;
    for (const std::string& file : files) {
        kyv::EntityHandle handle = kyv::loadEntityFile(WideString::fromUtf8(file.c_str()), -1);
        if (!handle.isValid())
            continue;
        kyv::Entity& item = *handle.get();
        const float radius = item.getDamageRadius();
        const WideString picture = item.getImpactFx();
        if (!(radius > 0.0f) || picture.isEmpty()) {
            item.destroy();
            continue;
        }
        SCOPED_TRACE(file + " (" + picture.toUtf8() + ")");
        ++explosives;
        grenade = grenade || file == "entities/weapons/Grenades/fragGrenade.ent";
        const halcyx::RefPtr<halcyx::Sprite> sprite = kyvcontenttest::openSprite(picture, true);
        ASSERT_TRUE(sprite);
        const Burst burst = playBurst(*sprite);
        EXPECT_GE(static_cast<float>(burst.widest), blastWidth(radius) / 2.0f) << "radius " << radius;
        EXPECT_GE(burst.shownMs, 800);
        item.destroy();
    }
    EXPECT_TRUE(grenade) << "the campaign's frag grenade is among the explosives";
    EXPECT_GE(explosives, 5);
}

} // namespace
} // namespace blastpicture
