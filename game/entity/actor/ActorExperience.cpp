// Experience and levels: the bookkeeping of a gain (the campaign total, the
// character delta, the player's kept member changes in a network game), the
// level-up itself (hit points at the new maximum, the sound, the risk of the
// fearTheReaper trait), the seeded development of computer characters and the
// raise to the level a loaded actor's "Level" asks for.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/core/Experience.h"
#include "game/core/PerkTable.h"
#include "game/core/Reason.h"
#include "game/entity/actor/Actor.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"

namespace kyv {

namespace {

using halcyx::WideString;

World* currentWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

bool isNetworkWorld(const World* world)
{
    return world != nullptr && world->isMultiplayerGame();
}

} // namespace

bool Actor::gainExperience(int32_t amount)
{
    World* world = currentWorld();
    const bool network = isNetworkWorld(world);
    if (network && !world->options.allowXP)
        return false;
    // The campaign total follows the leader of the human squad of a single-player game.
    if (!network && world != nullptr && world->players.size() > 1 && world->players[1].isHuman() &&
        world->players[1].getActorMember(0) == handle() && campaignData)
        campaignData->leaderExperience += amount;

    const int32_t oldLevel = levelForExperience(attributes_.base.traits.value(Traits::Experience));
    const int32_t oldMax = attributes_.final.derived.value(Derived::MaxHitPoints);
    const bool wasEmpty = changes_.isEmpty();
    changes_.addExperience(attributes_, amount, true);
    // An actor without a history keeps the gain but no record of it.
    if (wasEmpty)
        changes_.clearRecords();

    Player* player = world != nullptr ? world->playerAt(playerIndex()) : nullptr;
    if (player != nullptr && network)
        player->addMemberChanges(AttributeChanges(amount), startIndex_);

    if (levelForExperience(attributes_.base.traits.value(Traits::Experience)) != oldLevel)
        onLevelUp(oldMax);
    return false;
}

void Actor::onLevelUp(int32_t oldMaxHitPoints)
{
    status_.goneUpLevel = attributes_.base.traits.value(Traits::SkillPoints) > 0 ? 1 : 0;
    if (oldMaxHitPoints <= 0) {
        status_.hitPoints = attributes_.final.derived.value(Derived::MaxHitPoints);
    } else {
        World* world = currentWorld();
        if (world != nullptr && world->handler != nullptr)
            world->handler->playSound(world->playerAt(playerIndex()), WideString("sound/game/levelup.wav"));
        if (attributes_.final.otraits.value(OTraits::FearTheReaper) != 0) {
            const float n = static_cast<float>(status_.hitPoints + 1);
            const float r = worldRandom().range(0.0f, n);
            if (r > n) {
                // Reachable only below -1 hit points, where the actor is dead already.
                killOutright(WideString("cutInHalf"));
                postReasonKey(handle(), WideString("fearTheReaper"));
            } else if (2.0f * r > n) {
                const int32_t d = halcyx::toIntChecked(r);
                const halcyx::Vector3 facing = orientation.row(2);
                applyDamage(EntityHandle(), 100, d, 0, WideString("energy"), facing);
                knockDown(facing, d, false, true);
                postReasonKey(handle(), WideString("fearTheReaper"));
            }
        }
        const int32_t most = attributes_.final.derived.value(Derived::MaxHitPoints);
        status_.hitPoints = std::min(most * status_.hitPoints / oldMaxHitPoints, most);
    }
    updateNaturalWeapons();
    if (isAIControlled() || level_ > 0) {
        // Seeded from the handle, which every peer shares; a creation counter would count local-only entities too.
        uint32_t seed = handle().value();
        autoDevelop(seed);
    }
}

void Actor::autoDevelop(uint32_t& seed)
{
    halcyx::Random random;
    random.seed = seed;
    Attributes& base = attributes_.base;
    const Skills& finalSkills = attributes_.final.skills;
    const int32_t level = levelForExperience(base.traits.value(Traits::Experience));

    const int32_t share = base.traits.value(Traits::SkillPoints) * 5 / 18;
    for (int32_t skill = 0; skill < Skills::Count; ++skill)
        if (finalSkills.tags[skill] != 0)
            attributes_.spendSkillPoints(skill, share);
    const int32_t share2 = base.traits.value(Traits::SkillPoints) * 5 / 18;
    for (int32_t round = 0; round < 4 && base.traits.value(Traits::SkillPoints) > 0; ++round) {
        const int32_t skill = static_cast<int32_t>(random.next() % Skills::Count);
        if (finalSkills.tags[skill] == 0)
            attributes_.spendSkillPoints(skill, share2);
    }
    const int32_t last = static_cast<int32_t>(random.next() % Skills::Count);
    attributes_.spendSkillPoints(last, base.traits.value(Traits::SkillPoints));

    if (base.traits.value(Traits::PerksToTake) > 0) {
        std::vector<int32_t> candidates;
        for (int32_t perk = 0; perk < kPerkCount; ++perk)
            if (isPerkAvailable(attributes_.final, perk, level))
                candidates.push_back(perk);
        while (!candidates.empty() && base.traits.value(Traits::PerksToTake) > 0) {
            const size_t at = random.next() % candidates.size();
            const int32_t perk = candidates[at];
            takePerk(base, perk);
            // A perk taken as often as it can be leaves the list.
            const PerkRecord* record = perkRecord(perk);
            if (record == nullptr || base.perks.value(perk) >= record->ranks)
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    attributes_.recompute();
    seed = random.seed;
}

void Actor::raiseToLevel()
{
    // The computer's offset raises this load's target only; the stored "Level" stays as written.
    int32_t target = level_;
    World* world = currentWorld();
    if (isAIControlled() && world != nullptr)
        target += world->options.opponentLevelOffset;
    if (target <= 0)
        return;
    const int32_t experience = attributes_.base.traits.value(Traits::Experience);
    const int32_t needed = experienceForLevel(target);
    if (needed <= experience)
        return;
    if (!attributes_.addExperience(needed - experience))
        return;
    status_.hitPoints = attributes_.final.derived.value(Derived::MaxHitPoints);
    onLevelUp(attributes_.final.derived.value(Derived::MaxHitPoints));
    level_ = 0;
}

void Actor::gainLevel()
{
    const int32_t experience = attributes_.final.traits.value(Traits::Experience);
    const int32_t level = levelForExperience(experience);
    const int32_t oldMax = attributes_.final.derived.value(Derived::MaxHitPoints);
    if (attributes_.addExperience(experienceForLevel(level + 1) - experience))
        onLevelUp(oldMax);
}

} // namespace kyv
