/*
 * Draws the rows of the score and connection lists and the button that sits in a connection row.
 * Each row takes its values in the constructor and works out its derived texts there, so drawing
 * just places them in fixed columns and a changed value needs a new row. Text goes through one
 * helper that picks the style, and the marker image goes through another that tints its palette
 * for one draw. A press on the button leaves through the callback the row was given.
 */
#include "game/net/PlayerListRows.h"

#include "common/Language.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

// The same image marks the local player's row and serves as a progress dot in the connection list.
constexpr const char* kMarker = "gui/misc/ap_dot_front";

// White text through the style (plain text: names are never read as markup).
void drawRowText(halcyx::WWindow& row, halcyx::DrawContext& context, const halcyx::WideString& text, int32_t left,
                 int32_t right, halcyx::Font* font = nullptr,
                 const halcyx::ColorVector& colour = halcyx::ColorVector::white, halcyx::Style* fallback = nullptr)
{
    // The row's own style wins over the fallback; with neither, the text is silently left out.
    halcyx::Style* style = row.style() ? row.style() : fallback;
    if (style)
        style->drawText(context, font, colour, halcyx::Rect{left, 0, right, row.height()}, text,
                        halcyx::Style::AlignLeft, false);
}

halcyx::WideString number(int32_t value)
{
    return halcyx::WideString(std::to_string(value).c_str());
}

} // namespace

halcyx::WideString listText(const char* key)
{
    const halcyx::WideString k(key);
    const halcyx::WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

void drawPlayerMarker(halcyx::DrawContext& context, halcyx::Image* marker, const halcyx::ColorVector& colour,
                      int32_t x, int32_t rowHeight)
{
    if (marker == nullptr)
        return;
    halcyx::Palette* palette = marker->palette();
    // The tint is state of the image's palette, not of the single draw, so it goes back to white
    // below; otherwise the next user of that palette would inherit this player's colour.
    if (palette)
        palette->setModulation(colour * 1.4f);
    // A marker 10 high in a row of 18 lands at y (18 - 10) / 2 = 4.
    context.drawImage(*marker, halcyx::Point{x, (rowHeight - marker->height()) / 2});
    if (palette)
        palette->setModulation(halcyx::ColorVector::white);
    halcyx::ImageZAR::resetDrawState();
}

// ---- WTeamItem

WTeamItem::WTeamItem(const halcyx::WideString& label, const halcyx::ColorVector& colour)
    : WListItem(halcyx::Point{0, kPlayerRowHeight}, halcyx::EventCallback(), halcyx::EventCallback()),
      label_(label),
      colour_(colour)
{
}

void WTeamItem::draw(halcyx::DrawContext& context)
{
    // The strip keeps 2 pixels free at the top and bottom, so in a row of 18 it runs from y 2 to
    // 16.
    context.rect(halcyx::Rect{2, 2, width() - 32, height() - 2}, colour_.toColor32(), true);
    drawRowText(*this, context, label_, 7, width() - 32, nullptr, halcyx::ColorVector::black);
}

// ---- WPlayerItem

WPlayerItem::WPlayerItem(const halcyx::WideString& name, int32_t frags, int32_t alive, int32_t dead,
                         const halcyx::ColorVector& colour, bool local, int32_t points)
    : WListItem(halcyx::Point{0, kPlayerRowHeight}, halcyx::EventCallback(), halcyx::EventCallback()),
      name_(name),
      points_(points),
      frags_(frags),
      local_(local ? 1 : 0),
      colour_(colour),
      marker_(halcyx::imageProxyCache.getProxy(halcyx::WideString(kMarker), 0))
{
    // The second number is the total, not the dead: 3 alive and 2 dead read "3/5". A -1 in either
    // count leaves the text empty, which also moves the points and frags columns.
    if (alive != -1 && dead != -1)
        aliveText_ = number(alive) + halcyx::WideString("/") + number(alive + dead);
}

void WPlayerItem::draw(halcyx::DrawContext& context)
{
    if (local_)
        drawPlayerMarker(context, marker_.get(), colour_, 2, height());
    drawRowText(*this, context, name_, 18, 250);
    // With an alive text the columns start at 250, 350 and 450; without one, points move to 350
    // and frags to 450, the place the empty text leaves free.
    if (points_ >= 0)
        drawRowText(*this, context, number(points_), pointsColumn(), pointsColumn() + 100);
    drawRowText(*this, context, number(frags_), fragsColumn(), fragsColumn() + 100);
    drawRowText(*this, context, aliveText_, 450, 550);
}

// ---- WPlayerWait

WPlayerWait::WPlayerWait(halcyx::Style* style, const halcyx::WideString& name, bool squadReceived, bool loaded,
                         const halcyx::ColorVector& colour, bool local, uint32_t peer, bool inGame, bool spawned,
                         const halcyx::EventCallback& kickCallback)
    : WListItem(halcyx::Point{0, kPlayerRowHeight}, halcyx::EventCallback(), halcyx::EventCallback()),
      rowStyle_(style),
      name_(name),
      local_(local ? 1 : 0),
      colour_(colour),
      marker_(halcyx::imageProxyCache.getProxy(halcyx::WideString(kMarker), 0)),
      peer_(peer)
{
    // The starting values stand for a player in the game whose squad has arrived but who has
    // neither spawned nor loaded. The tests below run in order and the first match wins, so a
    // player both loaded and spawned shows as ready with 4 dots.
    const char* key = "connectList_wait";
    dots_ = 2;
    if (!inGame) {
        key = "connectList_lobby";
        dots_ = 0;
    } else if (!squadReceived) {
        key = "connectList_select";
        dots_ = 1;
    } else if (loaded) {
        key = "connectList_ready";
        dots_ = 4;
    } else if (spawned) {
        key = "connectList_spawn";
        dots_ = 3;
    }
    status_ = listText(key);
    // A callback without a method leaves kick_ null, which layout checks before it moves the
    // button.
    if (kickCallback.hasMethod())
        kick_ = new WKickButton(this, listText("connectList_kick"), style, kickCallback);
}

void WPlayerWait::draw(halcyx::DrawContext& context)
{
    if (local_)
        drawPlayerMarker(context, marker_.get(), colour_, 2, height());
    drawRowText(*this, context, name_, 18, 300, nullptr, halcyx::ColorVector::white, rowStyle_);
    // The dots stand 10 pixels apart: four of them start at 300, 310, 320 and 330, ahead of the
    // status at 350.
    for (int32_t i = 0; i < dots_; ++i)
        drawPlayerMarker(context, marker_.get(), colour_, 300 + 10 * i, height());
    drawRowText(*this, context, status_, 350, 430, nullptr, halcyx::ColorVector::white, rowStyle_);
}

void WPlayerWait::layout()
{
    WListItem::layout();
    // The place follows from the row's current width, so it is worked out again at each layout: a
    // 50 wide button in a row of 600 goes to x 550.
    if (kick_ != nullptr)
        kick_->moveTo(halcyx::Point{width() - kick_->width(), 0});
}

// ---- WKickButton

WKickButton::WKickButton(halcyx::WWindow* parent, const halcyx::WideString& caption, halcyx::Style* rowStyle,
                         const halcyx::EventCallback& callback)
    : WWindow(parent, halcyx::Rect{0, 0, 50, kPlayerRowHeight}), caption_(caption), rowStyle_(rowStyle),
      callback_(callback)
{
}

void WKickButton::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style() ? style() : rowStyle_;
    if (s != nullptr)
        s->drawText(context, s->normalFont(), halcyx::ColorVector(0.8f, 0.8f, 0.8f),
                    halcyx::Rect{0, 0, width(), height()}, caption_, halcyx::Style::AlignLeft, false);
}

uint8_t WKickButton::onMousePress(const halcyx::Point& point, uint8_t, halcyx::KeyModifiers)
{
    // The event names this button as its source, not the row around it.
    callback_.fire(halcyx::ButtonPressEvent(this, point));
    return 1;
}

} // namespace kyv
