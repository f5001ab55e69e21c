#pragma once
// The message that tells the player, in one localised line about the unit,
// why an attack could not be made: the key of the lowest failure flag of the
// attack check, looked up in the reason table.
#include <vector>

#include "game/core/AttackCheck.h"
#include "game/core/Messages.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class CombatResultMessage : public Messages {
public:
    // The message about the entity that tried to attack, with a copy of the check.
    CombatResultMessage(EntityHandle entity, const AttackCheck& check) : entity_(entity), check_(check) {}

    // Not the combat record.
    bool isCombatMessage() const override { return false; }
    // Appends the line of the lowest failure flag (nothing without one) and posts every line about the entity.
    void display(std::vector<halcyx::WideString>& lines) override;

    // The reason-table key of the lowest failure flag; empty when none of the eleven is set.
    static halcyx::WideString failureKey(uint16_t failureFlags);

    EntityHandle entity() const { return entity_; }
    const AttackCheck& check() const { return check_; }

private:
    EntityHandle entity_;
    AttackCheck check_;
};

} // namespace kyv
