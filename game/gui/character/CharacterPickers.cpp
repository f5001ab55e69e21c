/*
 * Fills pick lists with game-data keys and hands the chosen key back through a string the caller
 * owns. The derived constructors fetch the title and fill the rows, while the shared base stores
 * the pick, so that string must outlive the list.
 */
#include "game/gui/character/CharacterPickers.h"

#include "common/Language.h"

namespace kyv {

using halcyx::WideString;

WPickKey::WPickKey(halcyx::WWindow* parent, const WideString& title, WideString* result)
    : WPickList(parent, title), result_(result)
{
}

WPickKey::~WPickKey() = default;

void WPickKey::picked(const WideString& key)
{
    // With a null result the pick is dropped.
    if (result_ != nullptr)
        *result_ = key;
}

WPickRace::WPickRace(halcyx::WWindow* parent, WideString* result, const std::vector<WideString>& races, bool sort)
    : WPickKey(parent, language.text(WideString("char_pickRace")), result)
{
    // The race list alone can keep the caller's order.
    fill(races, sort);
}

WPickRace::~WPickRace() = default;

WPickTrait::WPickTrait(halcyx::WWindow* parent, WideString* result, const WideString& titleKey,
                       const std::vector<WideString>& traits)
    : WPickKey(parent, language.text(titleKey), result)
{
    fill(traits, true);
}

WPickTrait::~WPickTrait() = default;

WPickTag::WPickTag(halcyx::WWindow* parent, WideString* result, const std::vector<WideString>& skills)
    : WPickKey(parent, language.text(WideString("char_pickTag")), result)
{
    fill(skills, true);
}

WPickTag::~WPickTag() = default;

} // namespace kyv
