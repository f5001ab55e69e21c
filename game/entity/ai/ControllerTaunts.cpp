// The controller's taunts: short lines a unit floats over itself when it
// advances, attacks, misses, flees or is hit.
#include <algorithm>

#include "common/Language.h"
#include "game/core/Attributes.h"
#include "game/core/Traits.h"
#include "game/core/GameData.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/Controller.h"
#include "halcyx/math/Random.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

namespace {

struct TauntOccasion {
    const char* suffix;
    float chance;
};

// The occasions by kind: the key suffix and the chance factor (1.0: no roll).
const TauntOccasion tauntOccasions[] = {{"_Advance", 0.4f}, {"_Attack", 0.2f}, {"_Missed", 0.3f}, {"_Flee", 0.8f},
                                        {"_Damage", 0.5f},  {"_Torso", 1.0f},  {"_Head", 1.0f},   {"_Eyes", 1.0f},
                                        {"_Arm", 1.0f},     {"_Groin", 1.0f},  {"_Leg", 1.0f}};

} // namespace

void Controller::taunt(EntityHandle unitHandle, int32_t kind)
{
    Entity& unit = *unitHandle.get();
    if (!unit.isAlive() || unit.isKnockedDown())
        return;
    halcyx::WideString key = unit.attached().get()->getTaunts();
    if (key.compare(halcyx::WideString("Racial")) == 0) {
        const Attributes* attributes = unit.getAttributes();
        const int32_t race = attributes != nullptr ? attributes->traits.value(Traits::Race) : -1;
        key = gameData.getRacialTaunt(race);
    }
    if (key.compare(halcyx::WideString("None")) == 0)
        return;
    constexpr int32_t kinds = static_cast<int32_t>(sizeof tauntOccasions / sizeof tauntOccasions[0]);
    // Any other kind never taunts.
    if (kind < 0 || kind >= kinds)
        return;
    const TauntOccasion& occasion = tauntOccasions[kind];
    key = key + halcyx::WideString(occasion.suffix);
    const float now = currentWorldTime();
    if (occasion.chance < 1.0f) {
        float x = (now - (lastTauntTime_ + 2.0f)) * 0.5f;
        if (unitHandle == lastTaunter_)
            x *= 0.25f;
        const float chance = std::clamp(x * occasion.chance, 0.0f, 1.0f);
        const float r = static_cast<float>(BrainWorld::current().worldRandom().next()) * 0.000030518f;
        if (r >= chance)
            return;
    }
    // The line only changes what is shown: it is picked with the controller's own generator, so peers
    // whose language tables hold other lines draw the world's generator alike.
    const halcyx::WideString text = language.taunts().getRandom(key, tauntSeed_);
    if (text.isEmpty()) {
        unit.debugMessage("Couldnt find taunt: %s", key.toUtf8().c_str());
        return;
    }
    lastTauntTime_ = now;
    lastTaunter_ = unitHandle;
    unit.floatText(text, halcyx::Color32::rgb(255, 255, 255, 255));
}

} // namespace kyv
