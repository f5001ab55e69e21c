/*
 * Draws one player's row in the lobby and turns the numbers of his entry into names. The row holds
 * its own copy of the entry but only a pointer to the mission header, which must outlive the row.
 * Slot and team names are looked up in the header on each draw, then passed through the current
 * world's mission text, with the raw name as fallback.
 */
#include "game/gui/lobby/WSetupItem.h"

#include <algorithm>

#include "common/Language.h"
#include "common/TintPresets.h"
#include "game/net/LobbyRules.h"
#include "game/world/World.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/font/Font.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WideString lobbyMissionTextRaw(const WideString& key)
{
    return World::current ? World::current->speechText.value(key) : WideString();
}

WideString lobbyMissionText(const WideString& key)
{
    const WideString text = lobbyMissionTextRaw(key);
    return text.isEmpty() ? key : text;
}

// The second callback is left empty, so the row reports selection only.
WSetupItem::WSetupItem(const PlayerInfo& entry, const MissionHeader* header, const EventCallback& selectCallback)
    : WListItem(Point{0, RowHeight}, selectCallback, EventCallback()), entry_(entry), header_(header)
{
    check_ = imageProxyCache.getProxy(WideString("gui/misc/check"), 0);
}

WSetupItem::~WSetupItem() = default;

WideString WSetupItem::slotText() const
{
    if (entry_.missionPlayer == 0)
        return language.text(WideString("gameSetupAutoSelect"));
    if (header_ != nullptr) {
        // The two lists are read in parallel, so the shorter one sets the limit: with 4 indices
        // and 3 names only the first 3 pairs are looked at.
        const size_t count = std::min(header_->playerIndices.size(), header_->playerNames.size());
        for (size_t i = 0; i < count; ++i)
            if (header_->playerIndices[i] == static_cast<int32_t>(entry_.missionPlayer))
                return lobbyMissionText(header_->playerNames[i]);
    }
    return WideString();
}

WideString WSetupItem::teamText() const
{
    // Team 0 reads as auto select only when a header is there and its mission uses teams; without
    // a header it reads as no team.
    if (entry_.team == 0)
        return language.text(
            WideString(header_ != nullptr && lobby::usesTeams(*header_) ? "gameSetupAutoSelect" : "gameSetupNoTeam"));
    if (header_ != nullptr) {
        const size_t count = std::min(header_->teamIndices.size(), header_->teamNames.size());
        for (size_t i = 0; i < count; ++i)
            if (header_->teamIndices[i] == static_cast<int32_t>(entry_.team))
                return lobbyMissionText(header_->teamNames[i]);
    }
    return WideString();
}

void WSetupItem::draw(DrawContext& context)
{
    Style* s = style();
    if (s == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    const bool selected = isSelected();
    const ColorVector& text = s->kyvTextColor();
    if (selected)
        context.rect(Rect{0, 0, w, h}, lobbygui::scaled(text, 0.15f), true);
    context.rect(Rect{0, h - 1, w, h}, lobbygui::scaled(text, 0.25f), true);
    const ColorVector colour = teamTintPreset(lobby::colourIndex(entry_.colour)).colour;
    if (entry_.ready && check_ && check_->width() > 0) {
        Palette* palette = check_->palette();
        // The image comes from the shared proxy cache, so the player's tint is set just for this
        // draw and put back to white after it; otherwise it would stay on the palette for the next
        // user.
        if (palette)
            palette->setModulation(colour * 1.4f);
        context.drawImage(*check_, Point{0, 2});
        if (palette)
            palette->setModulation(ColorVector::white);
        ImageZAR::resetDrawState();
    }
    Font* font = s->normalFont();
    const ColorVector& ink = selected ? s->color(Style::SelectionTextColor) : text;
    s->drawText(context, font, ink, Rect{10, 1, w, 11}, WideString(entry_.nameText()), Style::AlignLeft, false);
    s->drawText(context, font, ink, Rect{SlotLeft, 11, SlotRight, h - 1}, slotText(), Style::AlignLeft,
                false);
    s->drawText(context, font, ink, Rect{247, 11, w, h - 1}, teamText(), Style::AlignLeft, false);
    // The swatch fills the gap between the slot column, which ends at 225, and the team text at
    // 247.
    context.rect(Rect{227, 13, 245, h - 3}, lobbygui::scaled(colour, 1.0f), true);
}

} // namespace kyv
