// The campaign's ready-made characters as the character selection reads them: each starts whole, its hit
// points its own maximum, not more and not less; and every character the campaign puts in the squad, the
// recruits too, has the portrait the squad bar and the recruit panel show.
#include <gtest/gtest.h>

#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using ReadyMadeCharacterTest = BuiltContentFixture;

TEST_F(ReadyMadeCharacterTest, EachStartsWithItsMaximumHitPoints)
{
    for (const char* file : {"characters/campaign/ashgrove.chr", "characters/campaign/brandt.chr",
                             "characters/campaign/kestrel.chr"}) {
        SCOPED_TRACE(file);
        EntityHandle unit = loadCharacterFile(halcyx::WideString(file), 1);
        ASSERT_TRUE(unit.isValid());
        auto* actor = dynamic_cast<Actor*>(unit.get());
        ASSERT_NE(actor, nullptr);
        const int32_t most = actor->getAttributes()->derived.value(Derived::MaxHitPoints);
        EXPECT_GT(most, 0);
        EXPECT_EQ(actor->getStatus()->hitPoints, most);
    }
}

TEST_F(ReadyMadeCharacterTest, EveryCharacterTheSquadCanTakeHasItsPortrait)
{
    struct Case {
        const char* file;
        bool character; // a character file, else an entity file
    };
    const Case cases[] = {{"characters/campaign/ashgrove.chr", true},
                          {"characters/campaign/brandt.chr", true},
                          {"characters/campaign/kestrel.chr", true},
                          {"entities/actors/recruit_wren.ent", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const halcyx::WideString path(c.file);
        EntityHandle unit = c.character ? loadCharacterFile(path, 1) : loadEntityFile(path, -1);
        ASSERT_TRUE(unit.isValid());
        const halcyx::WideString portrait = SaveHeader::portraitName(unit.get()->getDisplayName());
        EXPECT_TRUE(halcyx::fileManager.exists(portrait + halcyx::WideString(".zar"))) << portrait.toUtf8();
    }
}

} // namespace
} // namespace kyv::test
