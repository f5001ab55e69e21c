// The two sheet rules of the actor's property list as the stored block sees
// them: the plain death travels as "Normal" and comes back empty, and the
// gender is the base block's sex by name; and the list heights the editor
// asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Traits.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// Opens the death type to the tests, which set it before a block is written and look at it after
// one is read.
class SheetActor : public ProbeActor {
public:
    using Actor::deathType_;
};

// Property blocks travel through memory here: one actor is written to a byte string and a second
// one is filled from it, so a test sees both what writing does to the source and what reading does
// to the target.
class ActorSheetTest : public ActorTest {
protected:
    // The world's entity list takes ownership, and the returned pointer is cast back to the type
    // just made. The actor is initialised before it is spawned, and the reference is good for as
    // long as the world keeps the entity.
    SheetActor& addSheetActor()
    {
        auto* actor = static_cast<SheetActor*>(world().entities().addEntity(std::make_unique<SheetActor>()));
        actor->init();
        actor->onSpawn();
        return *actor;
    }

    static std::string blockOf(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            // The inner scope ends the stream's life before the text is taken from the file.
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeProperties(out, false));
        }
        // The length is passed explicitly because the block is binary: a zero byte inside it would
        // otherwise cut the string short.
        return std::string(file->text().c_str(), file->text().length());
    }

    static bool readBlock(Entity& entity, const std::string& bytes)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(
            halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
        halcyx::BIStream in(file.get(), true);
        return entity.readProperties(in, false, false);
    }

    // Finds a property by its exact name. The list must not be empty, since the first entry stands
    // in for a missing one.
    static const ToolBarParam& param(const std::vector<ToolBarParam>& params, const char* name)
    {
        for (const ToolBarParam& p : params)
            if (p.name == WideString(name))
                return p;
        // A non-fatal failure is recorded because the fatal assertions of the test library only
        // work in functions returning void. The test goes on with the first entry but is already
        // marked as failed.
        ADD_FAILURE() << "no property " << name;
        return params.front();
    }
};

TEST_F(ActorSheetTest, ThePlainDeathIsStoredAsNormalAndReadBackEmpty)
{
    struct Case {
        const char* written;
        const char* read;
    };
    // An empty death type and the word "Normal" both end up empty, on the writer as well as on the
    // reader, while any other name, here "Fire", passes through unchanged.
    for (const Case& c : {Case{"", ""}, Case{"Normal", ""}, Case{"Fire", "Fire"}}) {
        SCOPED_TRACE(c.written);
        SheetActor& writer = addSheetActor();
        writer.deathType_ = WideString(c.written);
        const std::string block = blockOf(writer);
        EXPECT_EQ(writer.deathType_, WideString(c.read)) << "writing leaves the field as the rule has it";

        SheetActor& reader = addSheetActor();
        // The reader starts with another death type, so an empty result must come from the block
        // and not from a fresh actor's default.
        reader.deathType_ = WideString("Melt");
        ASSERT_TRUE(readBlock(reader, block));
        EXPECT_EQ(reader.deathType_, WideString(c.read));
    }
}

TEST_F(ActorSheetTest, TheGenderInABlockBecomesTheBaseSexAndTheBlocksAreRecomputed)
{
    SheetActor& writer = addSheetActor();
    writer.attributes_.base.traits.values[Traits::Sex] = Traits::Androgynous;
    // Brings the final block in line with the changed base before the writer is stored.
    writer.attributes_.recompute();
    const std::string block = blockOf(writer);

    SheetActor& reader = addSheetActor();
    // The reader has to start as male, or the change to androgynous would prove nothing.
    ASSERT_EQ(reader.attributes_.base.traits.value(Traits::Sex), Traits::Male);
    ASSERT_TRUE(readBlock(reader, block));
    EXPECT_EQ(reader.attributes_.base.traits.value(Traits::Sex), Traits::Androgynous);
    // The test does not recompute the reader itself, so a matching final value shows that reading
    // the block did it.
    EXPECT_EQ(reader.attributes_.final.traits.value(Traits::Sex), Traits::Androgynous);
}

// A sex the names do not cover shows as "male", and the name comes back as the number.
TEST_F(ActorSheetTest, ASexWithoutANameShowsAndBecomesMale)
{
    SheetActor& actor = addSheetActor();
    actor.attributes_.base.traits.values[Traits::Sex] = 7;
    std::vector<ToolBarParam> params;
    // Asking for the list is not a pure read: it also replaces the unnamed sex 7 in the base
    // block, and the final block follows.
    actor.getPropertyValues(params, false);
    EXPECT_EQ(param(params, "Gender").choice, WideString("male"));
    EXPECT_EQ(actor.attributes_.base.traits.value(Traits::Sex), Traits::Male);
    EXPECT_EQ(actor.attributes_.final.traits.value(Traits::Sex), Traits::Male);
}

TEST_F(ActorSheetTest, TheEditorShowsTheRaceAndGenderListsAtTheirOwnHeight)
{
    struct Case {
        uint8_t editor;
        int32_t raceHeight;
        int32_t genderHeight;
    };
    // Flag 0 gives the two lists heights of 230 and 60, flag 1 gives 0 for both. The gender
    // choices and the death type's height are the same under either flag.
    for (const Case& c : {Case{0, 230, 60}, Case{1, 0, 0}}) {
        SCOPED_TRACE(int(c.editor));
        world().editorFlag = c.editor;
        SheetActor& actor = addSheetActor();
        std::vector<ToolBarParam> params;
        actor.getPropertyValues(params, false);
        EXPECT_EQ(param(params, "Race Type").choiceListHeight, c.raceHeight);
        EXPECT_EQ(param(params, "Gender").choiceListHeight, c.genderHeight);
        // The comparison covers the order of the names as well as their presence.
        EXPECT_EQ(param(params, "Gender").choices,
                  (std::vector<WideString>{WideString("male"), WideString("female"), WideString("androgynous")}));
        // This comes to 149, whichever value the editor flag has.
        EXPECT_EQ(param(params, "Death Type").choiceListHeight, 18 * 8 + 5);
    }
}

} // namespace

} // namespace kyv::test
