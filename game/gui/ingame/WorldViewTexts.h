#pragma once
// The short texts of the world view: floating texts and players' messages
// over units' heads, kept per unit in a text stack that follows the unit
// every frame, and chat and message lines along the left side of the view.
// Every text is a pop-up line, a child of the view; lifetimes run on the
// world's frame time (World::lastFrameMs), which stands still while a
// single-player world is paused, so no text expires during a pause.
//
// Texts are markup. The client escapes peers' words and players' names
// (FormattedText::escape) before they reach a chat line or a unit message.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/TextStack.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WTextList;
class WWindow;
} // namespace halcyx

namespace kyv {

class Player;
class WPopupLine;

class WorldViewTexts {
public:
    // Where a world position (world units) lies in the view, in the view's window coordinates.
    using Projector = std::function<halcyx::Point(const halcyx::Vector3&)>;
    // The sound of a new chat line or unit message.
    static constexpr const char* ChatSound = "sound/game/guiChat.wav";
    // The first chat line's top and left, and the room kept free below the last one.
    static constexpr int32_t ChatMargin = 50;

    // No texts; the lines will be children of the view, placed through the projector.
    WorldViewTexts(halcyx::WWindow* view, Projector projector);
    // Forgets the lists; the lines themselves are the view's children and go with it.
    ~WorldViewTexts();
    WorldViewTexts(const WorldViewTexts&) = delete;
    WorldViewTexts& operator=(const WorldViewTexts&) = delete;

    // The log that also receives every chat line (the HUD bar's message log); null for none.
    void setMessageLog(halcyx::WTextList* log) { messageLog_ = log; }

    // The unit's stack; a new empty one at the front of the list when it has none.
    TextStack& textStackFor(EntityHandle unit);
    // Whether the unit's head lies in the view enlarged by 50 pixels on every side.
    bool isUnitOnScreen(EntityHandle unit) const;
    // Whether the position lies in the view shrunk by 10 pixels on every side.
    bool isWellInView(const halcyx::Vector3& position) const;
    // The window point over the unit's head; (0, 0) for a stale handle.
    halcyx::Point headPoint(EntityHandle unit) const;

    // The world's floating text over a unit on screen; it replaces the unit's earlier texts.
    void showFloatText(EntityHandle unit, const halcyx::WideString& text, halcyx::Color32 colour, int64_t frameTime);
    // A player's message about a unit on screen, in the player's colour (white without one).
    void showUnitMessage(const Player* sender, EntityHandle unit, const halcyx::WideString& text, int64_t frameTime);
    // A chat line or on-screen message at the left of the view, in the colours of its markup.
    void showChatLine(const Player* sender, const halcyx::WideString& plainText,
                      const halcyx::WideString& formattedText, int32_t kind, int64_t frameTime);
    // A line a unit says: taken (true), nothing shown.
    bool showSpeechLine(EntityHandle unit, const halcyx::WideString& text, float seconds);

    // Drops the stack's expired lines (they fade) and stacks the rest above the unit's head.
    void layoutTextStack(TextStack& stack, int64_t frameTime);
    // Every frame: lays out every stack that holds lines, then closes the expired chat lines.
    void update(int64_t frameTime);

    // How long a floating text or unit message of that many characters lives (ms).
    static int64_t unitTextLifetime(uint32_t characters);
    // How long a chat line of that many plain characters lives (ms).
    static int64_t chatLineLifetime(uint32_t characters);
    // The colour of a player's unit messages: its player colour, lightened when dark; white without a player.
    static halcyx::Color32 senderColour(const Player* sender);

    const std::list<TextStack>& textStacks() const { return textStacks_; }
    const std::deque<WPopupLine*>& chatLines() const { return chatLines_; }
    int32_t nextChatY() const { return nextChatY_; }

private:
    halcyx::WWindow* view_;
    Projector projector_;
    halcyx::WTextList* messageLog_ = nullptr;
    std::list<TextStack> textStacks_;
    std::deque<WPopupLine*> chatLines_;
    int32_t nextChatY_ = ChatMargin;
};

} // namespace kyv
