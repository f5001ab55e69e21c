#pragma once
// The outcome of an action other than an attack: failure flags or a text
// key, the entities it is about and for, a number, a body location and the
// experience it grants. An empty Reason (code 0, no key) means done.
// Posting it for an entity shows its texts to the entity's human player.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Reason {
public:
    // Failure flags with a key of their own.
    static constexpr int32_t BadItem = 0x004;
    static constexpr int32_t BadActionPoints = 0x008;
    static constexpr int32_t NoAmmoLeft = 0x010;
    static constexpr int32_t CannotDoThat = 0x020;
    static constexpr int32_t DoesNothing = 0x040;
    static constexpr int32_t InvalidTarget = 0x080;
    static constexpr int32_t BadReachRange = 0x100;

    // Code 0, no entities, no number, no location, no key, no experience.
    Reason() = default;
    // A Reason carrying only failure flags.
    explicit Reason(int32_t flags_) : flags(flags_) {}

    // True when neither flags nor key are set.
    bool isEmpty() const { return flags == 0 && key.isEmpty(); }
    // The key of the lowest set flag that has one; empty when none has.
    static halcyx::WideString flagKey(int32_t flags);
    // Stores the entity as user and, unless empty, shows the Reason for it.
    void post(EntityHandle entity);

    int32_t flags = 0;
    EntityHandle thing;  // the entity the message is about
    int32_t amount = -1; // negative: none
    int32_t location = -1;
    halcyx::WideString key;
    EntityHandle user; // the entity the Reason is posted for
    int32_t experience = 0;
};

// Posts a Reason that carries only the key.
void postReasonKey(EntityHandle entity, const halcyx::WideString& key);

} // namespace kyv
