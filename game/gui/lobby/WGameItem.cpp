/*
 * Draws one row of a session list from its own copy of the session description. The first user
 * data word holds packed flags, which isRunning() and gameType() unpack again for each draw, and
 * the running state picks the colour that the rest of the row builds on.
 */
#include "game/gui/lobby/WGameItem.h"

#include <algorithm>

#include "game/world/MissionHeader.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

// The clone makes the row independent of how long the caller keeps its session object.
WGameItem::WGameItem(const Network::Session& session, const EventCallback& selectCallback,
                     const EventCallback& activateCallback)
    : WListItem(Point{0, RowHeight}, selectCallback, activateCallback), session_(session.clone())
{
    lock_ = imageProxyCache.getProxy(WideString("gui/misc/lock"), 0);
    running_ = imageProxyCache.getProxy(WideString("gui/misc/running"), 0);
}

WGameItem::~WGameItem() = default;

bool WGameItem::isRunning() const
{
    return (session_->userData[0] & 1) != 0;
}

int32_t WGameItem::gameType() const
{
    // A word of 37 (binary 100101) is a running game of type 2: the shift drops bit 0 and the mask
    // cuts off bit 5.
    return (session_->userData[0] >> 1) & 0xF;
}

WideString WGameItem::playersText() const
{
    WideString text;
    // A maximum of 0 stands for no maximum: 3 players show as "3", and as "3/8" when the maximum
    // is 8.
    if (session_->maxPlayers != 0)
        text.format("%d/%d", static_cast<int>(session_->currentPlayers), static_cast<int>(session_->maxPlayers));
    else
        text.format("%d", static_cast<int>(session_->currentPlayers));
    return text;
}

void WGameItem::draw(DrawContext& context)
{
    Style* s = style();
    if (s == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    const bool selected = isSelected();
    const ColorVector rowColour = isRunning() ? ColorVector(1.0f, 0.0f, 0.0f) : s->kyvTextColor();
    if (selected)
        context.rect(Rect{0, 0, w, h}, lobbygui::scaled(rowColour, 0.15f), true);
    context.rect(Rect{0, h - 1, w, h}, lobbygui::scaled(rowColour, 0.25f), true);
    if (session_->passwordRequired && lock_ && lock_->width() > 0)
        context.drawImage(*lock_, Point{10, 1});
    if (isRunning() && running_ && running_->width() > 0) {
        Palette* palette = running_->palette();
        if (palette)
            palette->setModulation(rowColour);
        context.drawImage(*running_, Point{0, 1});
        // The image comes from a cache, so the tint is taken off again before another user of it
        // draws.
        if (palette)
            palette->setModulation(ColorVector::white);
        ImageZAR::resetDrawState();
    }
    Font* font = s->normalFont();
    // Selection changes the colour of the texts only; the fill, rule and running image keep the
    // row colour.
    const ColorVector& ink = selected ? s->color(Style::SelectionTextColor) : rowColour;
    s->drawText(context, font, ink, Rect{30, 1, w, 11}, session_->name, Style::AlignLeft, false);
    s->drawText(context, font, ink, Rect{40, 11, 220, h - 1}, gameTypeDisplayName(gameType()), Style::AlignLeft,
                false);
    s->drawText(context, font, ink, Rect{230, 11, 288, h - 1}, playersText(), Style::AlignLeft, false);
}

} // namespace kyv
