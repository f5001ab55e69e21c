#include "game/entity/ai/Demeanour.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/entity/ai/BrainAdvice.h"

namespace kyv {

Demeanour::Demeanour(const halcyx::WideString& name_, float restingDesire_, float weight_, Function start_,
                     Function act_)
    : name(name_), restingDesire(restingDesire_), weight(weight_), desire(restingDesire_), start(start_), act(act_)
{
}

float Demeanour::raise(float amount)
{
    desire += amount * weight * (1.0f - desire);
    return desire;
}

void Demeanour::relax(float amount, EntityHandle controller, float keep)
{
    if (desire == restingDesire)
        return;
    const bool hasSquad = controller.isValid();
    Entity* squad = controller.get();
    // A calm squad lets its members' desires fade slowly, an urgent one quickly.
    float factor = 1.0f + 0.2f * static_cast<float>(squad->getMoveTypePriority() - 5);
    factor = std::clamp(factor, 0.2f, 1.4f);
    if (name == halcyx::WideString("MoveWander"))
        factor = 1.0f;
    const float lowered = std::min(desire - factor * amount, 1.0f);
    const float floor = std::max(restingDesire, lowered);
    desire = restingDesire + (floor - restingDesire) * keep;
    if (name == halcyx::WideString("Attack") && desire > 0.5f) {
        auto* advice = dynamic_cast<BrainAdvice*>(squad);
        // A controller that keeps no memory remembers no combat: aggression holds. No controller: it does not.
        const bool holds = advice != nullptr ? advice->aggressionHolds() : hasSquad;
        if (holds)
            desire = std::max(desire, 0.65f);
    }
}

} // namespace kyv
