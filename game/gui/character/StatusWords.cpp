/*
 * Turns an actor's state into lists of status words and works out where their icons go. ask takes
 * a snapshot of actor and world as flags of 0 or 1; conditions, reviewConditions and notices
 * choose words from that snapshot without asking the actor again. same tells whether two word
 * lists match, and place gives one corner for each icon.
 */
#include "game/gui/character/StatusWords.h"

#include <initializer_list>

#include "game/core/ActorStatus.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"

namespace kyv {

namespace {
// A word and whether it holds.
struct WordRow {
    bool on;
    const char* word;
};

// The words that hold, in the rows' order.
StatusWords::Words wordsThatHold(std::initializer_list<WordRow> rows)
{
    // Row order becomes word order, so moving a row in a table below also changes what same
    // compares.
    StatusWords::Words words;
    for (const WordRow& row : rows)
        if (row.on)
            words.emplace_back(row.word);
    return words;
}
} // namespace

StatusWords::Flags StatusWords::ask(Entity& actor, const World& world)
{
    Flags f;
    f.poisoned = actor.isPoisoned() ? 1 : 0;
    f.radiated = actor.isIrradiated() ? 1 : 0;
    f.unconscious = actor.isUnconscious() ? 1 : 0;
    f.blind = actor.isBlind(true) ? 1 : 0;
    f.immobile = actor.isImmobile(true) ? 1 : 0;
    f.concussed = actor.isConcussed(false) ? 1 : 0;
    f.stunned = actor.isStunned(false) ? 1 : 0;
    f.encumbered = actor.isEncumbered() ? 1 : 0;
    f.winded = actor.isWinded(true) ? 1 : 0;
    f.crippledRightArm = actor.isRightArmCrippled(true) ? 1 : 0;
    f.crippledLeftArm = actor.isLeftArmCrippled(true) ? 1 : 0;
    f.crippledRightLeg = actor.isRightLegCrippled(true) ? 1 : 0;
    f.crippledLeftLeg = actor.isLeftLegCrippled(true) ? 1 : 0;
    // One crippled limb is enough to set the general flag. conditions reads this one,
    // reviewConditions the four separate ones.
    f.crippled = f.crippledRightArm | f.crippledLeftArm | f.crippledRightLeg | f.crippledLeftLeg;
    f.addicted = actor.isAddicted() ? 1 : 0;
    f.overdosed = actor.isOverdosed() ? 1 : 0;
    f.withdrawal = actor.isInWithdrawal() ? 1 : 0;
    f.bandaged = actor.isBandaged() ? 1 : 0;
    const ActorStatus* status = actor.getStatus();
    // An actor without a status record counts as not having gone up a level.
    f.levelUp = status != nullptr && status->goneUpLevel != 0 ? 1 : 0;
    f.sneaking = actor.isSneaking() ? 1 : 0;
    // Taken from the world, not the actor, so it does not depend on which actor is asked.
    f.objectiveComplete = world.missionFlagA != 0 ? 1 : 0;
    return f;
}

StatusWords::Words StatusWords::conditions(const Flags& f)
{
    // Crippled limbs share a single word however many there are, and immobile is left out for an
    // unconscious actor, whose own word is already listed.
    return wordsThatHold({
        {f.poisoned != 0, "poisoned"},
        {f.radiated != 0, "radiated"},
        {f.unconscious != 0, "unconcious"},
        {f.blind != 0, "blind"},
        {f.immobile != 0 && f.unconscious == 0, "immobile"},
        {f.concussed != 0, "concussed"},
        {f.stunned != 0, "stunned"},
        {f.encumbered != 0, "encumbered"},
        {f.winded != 0, "winded"},
        {f.crippled != 0, "crippled"},
        {f.addicted != 0, "addicted"},
        {f.overdosed != 0, "overdosed"},
        {f.withdrawal != 0, "withdrawl"},
        {f.bandaged != 0, "bandaged"},
    });
}

StatusWords::Words StatusWords::reviewConditions(const Flags& f)
{
    // Unlike conditions, this names each crippled limb, keeps immobile beside unconscious, and has
    // no rows for poisoned and radiated.
    return wordsThatHold({
        {f.unconscious != 0, "unconcious"},
        {f.blind != 0, "blind"},
        {f.immobile != 0, "immobile"},
        {f.concussed != 0, "concussed"},
        {f.stunned != 0, "stunned"},
        {f.encumbered != 0, "encumbered"},
        {f.winded != 0, "winded"},
        {f.crippledRightArm != 0, "cripRArm"},
        {f.crippledLeftArm != 0, "cripLArm"},
        {f.crippledRightLeg != 0, "cripRLeg"},
        {f.crippledLeftLeg != 0, "cripLLeg"},
        {f.addicted != 0, "addicted"},
        {f.overdosed != 0, "overdosed"},
        {f.withdrawal != 0, "withdrawl"},
        {f.bandaged != 0, "bandaged"},
    });
}

StatusWords::Words StatusWords::notices(const Flags& f)
{
    // The three are independent and may all appear, in this fixed order.
    Words words;
    if (f.levelUp != 0)
        words.emplace_back("levelup");
    if (f.sneaking != 0)
        words.emplace_back("sneak");
    if (f.objectiveComplete != 0)
        words.emplace_back("objectiveComplete");
    return words;
}

bool StatusWords::same(const Words& a, const Words& b)
{
    // Equal sizes are required before the loop, which indexes b by a's length. The same words in
    // another order count as different.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

std::vector<halcyx::Point> StatusWords::place(size_t count, const halcyx::Point& start, const halcyx::Point& size,
                                              int32_t windowWidth, int32_t rowStep)
{
    // The wrap is decided after an icon is placed, so the first one goes to start even in a narrow
    // window. With start (0, 0), icons 30 wide and a window of 100, the corners are x = 0, 30 and
    // 60; then 60 + 60 exceeds 99 and the fourth goes to (0, rowStep).
    std::vector<halcyx::Point> corners;
    corners.reserve(count);
    int32_t x = start.x;
    int32_t y = start.y;
    for (size_t i = 0; i < count; ++i) {
        corners.push_back(halcyx::Point{x, y});
        // The next icon would cross the window's right edge: a new row.
        if (x + 2 * size.x > windowWidth - 1) {
            // Later rows begin at the window's left edge, not at start.x.
            x = 0;
            y += rowStep;
        } else {
            x += size.x;
        }
    }
    return corners;
}

} // namespace kyv
