// Skill use on an actor: first aid, doctor and repair.
#include "game/entity/actor/Actor.h"

namespace kyv {

UseResult Actor::applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool)
{
    return Entity::applySkill(skill, user, tool);
}

bool Actor::getApplicableSkill(halcyx::WideString& /*skill*/)
{
    return false;
}

halcyx::WideString Actor::getActiveSkillName()
{
    return halcyx::WideString();
}

bool Actor::healLocation(int32_t /*location*/, Reason& /*result*/)
{
    return false;
}

} // namespace kyv
