#pragma once
// A row of the game setup lobby's player list: the player's name, ready
// check in his colour, his mission player slot, his colour swatch and team.
#include "game/world/MissionHeader.h"
#include "halcyx/font/Font.h"
#include "game/world/PlayerInfo.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WSetupItem : public halcyx::WListItem {
public:
    // Row height.
    static constexpr int32_t RowHeight = 22;
    // The slot text's column, from the row's left edge (the colour swatch follows it).
    static constexpr int32_t SlotLeft = 117;
    static constexpr int32_t SlotRight = 225;

    // A row of a copy of the lobby entry, over the lobby's header (not owned), selecting through the callback.
    WSetupItem(const PlayerInfo& entry, const MissionHeader* header, const halcyx::EventCallback& selectCallback);
    ~WSetupItem() override;

    // The slot text: "auto select", or the slot's name as mission text (empty when no slot has it).
    halcyx::WideString slotText() const;
    // The team name: the auto or no-team text for team 0, else the team's name as mission text.
    halcyx::WideString teamText() const;
    // Selection fill, rule, ready check, texts and colour swatch.
    void draw(halcyx::DrawContext& context) override;

    const PlayerInfo& entry() const { return entry_; }

private:
    PlayerInfo entry_;
    const MissionHeader* header_ = nullptr;
    halcyx::RefPtr<halcyx::Image> check_;
};

// A name as the lobby shows it: the world's mission text of the key, or the key itself.
halcyx::WideString lobbyMissionText(const halcyx::WideString& key);
// The world's mission text of the key; empty when it has none.
halcyx::WideString lobbyMissionTextRaw(const halcyx::WideString& key);

} // namespace kyv
