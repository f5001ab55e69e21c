// The status icons of a real actor: an injured body location or a full
// bandage shows its word over the in-game screen when the actor is the one
// selected unit (the words the injury itself sets, not a stand-in's answers).
#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class StatusIconReached : public InGameFixture {
protected:
    // A living actor of the local squad, the only one selected.
    Actor& member()
    {
        Actor& actor = addBlank("KYV");
        actor.setPlayerIndex(Local);
        ActorStatus status = *actor.getStatus();
        status.hitPoints = 40;
        actor.setStatus(status);
        player(Local).members.push_back(actor.handle());
        actor.setSelected(true, 1);
        return actor;
    }
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (const WideString& w : main->conditionWords())
            out.push_back(w.toUtf8());
        return out;
    }
};

TEST_F(StatusIconReached, AnInjuryOrAFullBandageShowsItsWord)
{
    struct Case {
        int32_t location; // body location to injure; 0 for none
        int32_t bandages;
        const char* word;
    };
    const Case cases[] = {
        {3, 0, "blind"}, {2, 0, "concussed"}, {1, 0, "winded"}, {6, 0, "winded"},
        {4, 0, "crippled"}, {5, 0, "crippled"}, {7, 0, "crippled"}, {8, 0, "crippled"}, {0, 3, "bandaged"},
    };
    openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + std::string(" ") + std::to_string(c.location));
        Actor& actor = member();
        bed.frames(1);
        EXPECT_TRUE(words().empty()) << "a whole, unbandaged actor";
        if (c.location != 0) {
            int32_t extra = 0;
            ASSERT_EQ(actor.injure(c.location, extra).flags, 0u);
        }
        if (c.bandages != 0) {
            ActorStatus status = *actor.getStatus();
            status.bandageLevel = c.bandages;
            actor.setStatus(status);
        }
        bed.frames(1);
        EXPECT_EQ(words(), std::vector<std::string>{c.word});
        actor.setSelected(false, 2);
    }
}

} // namespace
} // namespace ingametest
