#pragma once
// The base of every trigger condition: no run state, tested afresh each time.
#include "game/script/TriggerProperty.h"

namespace kyv {

class TriggerCondition : public TriggerProperty {
public:
    // False: a condition.
    bool isAction() const override;
};

} // namespace kyv
