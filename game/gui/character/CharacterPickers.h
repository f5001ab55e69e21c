#pragma once
// The character screen's pick lists: a race, an optional trait, a tag skill.
// Each lists game-data keys and stores the picked key into the caller's string.
#include <vector>

#include "game/widgets/WPickList.h"

namespace kyv {

// The picked key goes into the caller's string.
class WPickKey : public WPickList {
public:
    WPickKey(halcyx::WWindow* parent, const halcyx::WideString& title, halcyx::WideString* result);
    ~WPickKey() override;
    void picked(const halcyx::WideString& key) override;

private:
    halcyx::WideString* result_ = nullptr;
};

class WPickRace : public WPickKey {
public:
    // The races listed (sorted when asked), titled "char_pickRace".
    WPickRace(halcyx::WWindow* parent, halcyx::WideString* result, const std::vector<halcyx::WideString>& races,
              bool sort);
    ~WPickRace() override;
};

class WPickTrait : public WPickKey {
public:
    // The traits listed by key under the gui text of the title key.
    WPickTrait(halcyx::WWindow* parent, halcyx::WideString* result, const halcyx::WideString& titleKey,
               const std::vector<halcyx::WideString>& traits);
    ~WPickTrait() override;
};

class WPickTag : public WPickKey {
public:
    // The skills listed by key, titled "char_pickTag".
    WPickTag(halcyx::WWindow* parent, halcyx::WideString* result, const std::vector<halcyx::WideString>& skills);
    ~WPickTag() override;
};

} // namespace kyv
