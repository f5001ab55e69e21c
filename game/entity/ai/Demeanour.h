#pragma once
// One of a brain's ten demeanours: its name, the level its desire relaxes
// to, the nature's weight, the current desire and the brain's start and act
// functions for it.
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class BaseAI;

class Demeanour {
public:
    // A start or act function of the brain: takes a factor, answers a float.
    using Function = float (BaseAI::*)(float);

    // A record whose desire starts at its resting level.
    Demeanour(const halcyx::WideString& name, float restingDesire, float weight, Function start, Function act);

    // desire += amount x weight x (1 - desire); answers the new desire.
    float raise(float amount);
    // Falls by amount (scaled by the controller's move type priority) toward the resting level; keep 0 drops to it.
    void relax(float amount, EntityHandle controller, float keep);

    halcyx::WideString name;
    float restingDesire = 0.0f;
    float weight = 0.0f;
    float desire = 0.0f;
    Function start = nullptr;
    Function act = nullptr;
};

} // namespace kyv
