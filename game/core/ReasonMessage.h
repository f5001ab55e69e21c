#pragma once
// The message a posted Reason becomes: the reason table's "ent_" text of its
// key floats over the entity and the "log_" text goes to its log, with the
// names, numbers, body location and pronouns filled in, and the experience
// it carries is granted. Only units of a human player get these messages.
// The report of changed primary statistics goes the same way.
#include <vector>

#include "game/core/Messages.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Reason;
class Stats;

class ReasonMessage : public Messages {
public:
    // The message of the Reason for the entity; the Reason must outlive the message.
    ReasonMessage(EntityHandle entity, const Reason& reason) : entity_(entity), reason_(&reason) {}

    // Shows the Reason's texts for the entity and grants its experience; lines stay untouched.
    void display(std::vector<halcyx::WideString>& lines) override;
    // The text with the Reason's names, number, location and pronouns filled in.
    halcyx::WideString fillTokens(halcyx::WideString text) const;

private:
    EntityHandle entity_;
    const Reason* reason_;
};

// Reports each changed primary statistic of the deltas (new minus old) to the entity's human player.
void postStatChangeMessages(EntityHandle entity, const Stats& deltas);

} // namespace kyv
