// Turning a picked random encounter into units: the members a force brings,
// drawn by their weights at levels near the squad's, and the randomising of
// each member once it stands in the world.
#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignWorld.h"
#include "common/TintPresets.h"
#include "game/entity/Entity.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/sprite/Sprite.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Most members one force brings, whatever its table says.
constexpr int32_t kMaxForceMembers = 64;

} // namespace

// The gap to the squad is limited to 3 levels down and 6 up before it is added. A type of level 10
// becomes 16 for a level 20 squad and 7 for a level 2 squad. The sums run in 64 bits so that
// extreme levels cannot overflow, and the result is at least 1.
int32_t encounterMemberLevel(int32_t typeLevel, int32_t squadLevel)
{
    const int64_t towardsSquad = std::clamp<int64_t>(int64_t{squadLevel} - typeLevel, -3, 6);
    return static_cast<int32_t>(std::clamp<int64_t>(typeLevel + towardsSquad, 1, INT32_MAX));
}

// Appends to both lists in step, so entry i of files belongs to entry i of levels if they came in
// equally long. Neither is cleared first, and an early return leaves them as they were.
void composeRandomForce(const WideString& forceName, std::vector<WideString>& files, std::vector<int32_t>& levels)
{
    if (!campaignData)
        return;
    const int32_t index = campaignData->findRandomEncounter(forceName);
    if (index < 0)
        return;
    const RandomForce& force = campaignData->randomForces[static_cast<size_t>(index)];
    const size_t types = force.critterFiles.size();
    if (types == 0)
        return;
    int64_t total = 0;
    // A type without a weight entry counts as weight 0.
    for (size_t i = 0; i < types; ++i)
        total += i < force.weights.size() ? force.weights[i] : 0;
    // No member type can ever be chosen: the force brings nobody.
    if (total <= 0)
        return;

    halcyx::Random& random = CampaignWorld::generator();
    // A count of zero or less skips the loop below, so nobody is added.
    const int32_t count =
        std::min(halcyx::toIntChecked(random.range(static_cast<float>(force.minimumCount),
                                                   static_cast<float>(force.maximumCount))),
                 kMaxForceMembers);
    // The low 16 bits can be zero although the total is positive, as with 65536. The roll is then
    // fixed at 0 to avoid a division by zero.
    const uint32_t modulus = static_cast<uint32_t>(total) & 0xFFFFu;
    for (int32_t added = 0; added < count;) {
        const uint32_t next = random.next();
        const int64_t roll = modulus == 0 ? 0 : next % modulus;
        int64_t running = 0;
        for (size_t i = 0; i < types; ++i) {
            running += i < force.weights.size() ? force.weights[i] : 0;
            // With weights 10, 0 and 30, a roll of 9 picks the first type and a roll of 10 the
            // third. The strict comparison keeps a type of weight 0 from being picked.
            if (running > roll) {
                files.push_back(force.critterFiles[i]);
                const int32_t typeLevel = i < force.levels.size() ? force.levels[i] : 1;
                levels.push_back(encounterMemberLevel(typeLevel, campaignData->squadLevel));
                break;
            }
        }
        // With a positive total some running sum always passes the roll (it ends above it).
        ++added;
    }
}

void prepareEncounterMember(EntityHandle handle, const halcyx::SpriteTint& teamTint)
{
    if (!handle.isValid())
        return;
    Entity* member = handle.get();
    halcyx::Random& random = CampaignWorld::generator();

    // One threshold is drawn per member, so some members keep much of their load and others
    // little.
    const uint32_t keep = random.next() % 100;
    std::vector<EntityHandle> items;
    member->listItems(items);
    for (EntityHandle item : items) {
        // Drawn before the validity check, so an invalid handle uses up a random number too.
        const uint32_t share = random.next() % 100;
        if (!item.isValid())
            continue;
        Entity* carried = item.get();
        int32_t quantity = carried->getQuantity();
        // With keep at 60, a share of 75 removes the item. A share of 40 leaves 4 of a stack of
        // 10, while a single item stays whole. A stack scaled down to 0 is destroyed below.
        if (share > keep)
            quantity = 0;
        else if (quantity > 1)
            quantity = static_cast<int32_t>(int64_t{share} * quantity / 100);
        if (quantity < 1)
            carried->destroy();
        else
            carried->setQuantity(quantity);
    }

    member->tints.layers[BaseEntity::TintSkin] = skinTintPresets[random.next() % skinTintPresets.size()];
    member->tints.layers[BaseEntity::TintHair] = hairTintPresets[random.next() % hairTintPresets.size()];

    halcyx::Sprite* sprite = member->sprite();
    // Skin and hair are already set here; a sprite without this sequence just gets no team tint.
    if (sprite == nullptr || !sprite->hasSequence(WideString("StandAttackThrow")))
        return;
    halcyx::SpriteTint& team = member->tints.layers[BaseEntity::TintTeam];
    team = teamTint;
    // Every component has its own draw: 0 shifts it by -0.25 and 32768 by about +0.25.
    for (float* component : {&team.colour.r, &team.colour.g, &team.colour.b})
        *component += (static_cast<float>(random.next()) * 0.000030518f - 0.5f) * 0.5f;
}

} // namespace kyv
