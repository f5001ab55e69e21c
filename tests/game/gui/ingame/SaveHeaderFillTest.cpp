// The save header filled from a running mission: the map picture and its
// thumbnail, six portraits of a larger squad with their hit points (a dead
// member's too), the leader, the location rule and the refused portrait names.
#include <filesystem>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "common/Language.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/halcyx/map/RecordingRender.h"

namespace ingametest {
namespace {

// Sets up a squad in a running mission, lets SaveHeader::fillFromGame read it through the world
// view, and checks the header that results. Members come from the local player's list, which
// addMember appends to, while portraits come from files that writePortrait stores under a display
// name; the two are tied together only by that name. Members and pictures are therefore put in
// place before the header is filled. The constructor gives the map a grid and a recording
// renderer, since the header also takes a picture of the map.
class HitPointUnit : public TestUnit {
public:
    int32_t getHitPoints() override { return hitPoints; }
    int32_t hitPoints = 10;
};

class SaveHeaderFillTest : public InGameFixture {
protected:
    SaveHeaderFillTest()
    {
        // The two managers are global and keep their state from one test to the next, so each is
        // set up only when that has not been done yet.
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        if (halcyx::filterManager.find(WideString("triangle")) == nullptr)
            halcyx::filterManager.registerDefaults();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {512, 256, 512}});
        world().map().setRender(render.get());
    }
    // This body runs before render is released and before the base fixture is torn down, so the
    // map has let go of the renderer by then.
    ~SaveHeaderFillTest() override { world().map().setRender(nullptr); }

    halcyx::RefPtr<maptest::RecordingRender> render = halcyx::makeRef<maptest::RecordingRender>(640, 480);
    // The world's entities own the unit; the pointer returned is only borrowed. The order of the
    // calls is the order of the members, and so decides who leads and which portrait slot a member
    // gets.
    HitPointUnit* addMember(const char* name, int32_t hitPoints)
    {
        auto* unit = static_cast<HitPointUnit*>(world().entities().addEntity(std::make_unique<HitPointUnit>()));
        unit->setOwner(Local);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        unit->setDisplayName(WideString(name));
        unit->hitPoints = hitPoints;
        player(Local).members.push_back(unit->handle());
        return unit;
    }
    // A 40 x 50 portrait picture stored as "gui/char/<name>.zar".
    void writePortrait(const std::string& name)
    {
        auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{40, 50});
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 40; ++x)
                picture->setPixel(halcyx::Point{x, y}, halcyx::Color32{200, 100, 50, 255});
        halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(picture.get(), 0);
        std::filesystem::create_directories(folder / "gui/char");
        halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.open(WideString::fromUtf8(("gui/char/" + name + ".zar").c_str()), halcyx::openWrite);
        halcyx::BOStream out(file.get(), true);
        zar->write(out);
        out.clearLookahead();
    }
};

TEST_F(SaveHeaderFillTest, SixPortraitsOfEightWithTheirHitPointsAndBothPictures)
{
    const char* names[] = {"Ash", "Birch", "Cedar", "Dogwood", "Elm", "Fir", "Gum", "Hazel"};
    for (int32_t i = 0; i < 8; ++i) {
        if (i != 2)
            writePortrait(names[i]);
        // The hit points come to 10, -4, 12, 13, 14, 15, 16 and 17: no two members share a value,
        // so one read from the wrong member would show.
        addMember(names[i], i == 1 ? -4 : 10 + i);
    }
    WGameMain& screen = openMain();
    bed.frames(1);
    SaveHeader header;
    // A name left from earlier use, to show that filling the header clears it.
    header.name = WideString("old");
    header.fillFromGame(screen.view());

    for (int32_t i = 0; i < SaveHeader::PortraitCount; ++i) {
        const auto& portrait = header.portraits[static_cast<size_t>(i)];
        // The gap stays where it is: slot 2 is empty for Cedar, while slots 3 to 5 are still
        // filled.
        if (i == 2) {
            EXPECT_FALSE(portrait) << "a member without a picture leaves the slot empty";
        } else {
            ASSERT_TRUE(portrait) << i;
            EXPECT_EQ(portrait->width(), 25);
            EXPECT_EQ(portrait->height(), 33);
        }
    }
    EXPECT_EQ(header.portraitHitPoints[1], -4.0f) << "a dead member's value is kept";
    EXPECT_EQ(header.portraitHitPoints[2], 12.0f) << "hit points without a portrait";
    EXPECT_EQ(header.portraitHitPoints[5], 15.0f);
    EXPECT_TRUE(header.name.isEmpty());
    EXPECT_EQ(header.leaderName, WideString("Ash")) << "player 1's first actor leads";
    ASSERT_TRUE(header.preview);
    EXPECT_EQ(header.preview->width(), 280);
    EXPECT_EQ(header.preview->height(), 165);
    ASSERT_TRUE(header.thumbnail);
    EXPECT_EQ(header.thumbnail->width(), 128);
    EXPECT_EQ(header.thumbnail->height(), 76);
}

TEST_F(SaveHeaderFillTest, TheLocationIsTheCoreMissionsTextOnlyOnItsFirstVisit)
{
    writeFile("locale/game/generic_mission.txt", "core_b = Bridgetown\r\n");
    CoreMission core;
    core.name = WideString("core_b");
    core.missionFile = WideString("campaigns/missions/b.mis");
    campaignData->coreMissions.push_back(core);
    campaignData->pendingMission = core.missionFile;
    addMember("Ash", 5);
    WGameMain& screen = openMain();
    const struct {
        int32_t kind;
        const char* location;
    } cases[] = {{MissionCore, "Bridgetown"}, {MissionRevisit, nullptr}, {MissionNone, nullptr}};
    for (const auto& c : cases) {
        // The mission, its file and its text stay the same for the three cases, so the kind alone
        // decides between the mission's text and the general one.
        campaignData->pendingKind = c.kind;
        SaveHeader header;
        header.fillFromGame(screen.view());
        const WideString expected =
            c.location != nullptr ? WideString(c.location) : language.text(WideString("saveLoad_nonCoreLocation"));
        EXPECT_EQ(header.location, expected) << c.kind;
    }
}

TEST_F(SaveHeaderFillTest, ANameThatCouldLeaveTheFolderNamesNoPortrait)
{
    const struct {
        const char* name;
        const char* portrait;
    } cases[] = {{"Ash", "gui/char/Ash"}, {"../Ash", ""}, {"a/b", ""}, {"a\\b", ""}, {"c:x", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveHeader::portraitName(WideString(c.name)), WideString(c.portrait)) << c.name;
}

} // namespace
} // namespace ingametest
