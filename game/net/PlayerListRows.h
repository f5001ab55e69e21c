#pragma once
// The rows of the player lists and the end screen: a team row (a coloured
// strip with the team's name), a player row of the score list (name, points,
// frags, units alive), a player row of the connection list (name, progress
// dots, status, and the host's kick button), and the kick button itself.
// Names are drawn as plain text, never as markup.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Font;
class Style;
} // namespace halcyx

namespace kyv {

class WKickButton;

// Every row is this high.
inline constexpr int32_t kPlayerRowHeight = 18;

class WTeamItem : public halcyx::WListItem {
public:
    // A row with the team's label and colour.
    WTeamItem(const halcyx::WideString& label, const halcyx::ColorVector& colour);
    // The colour strip, the label in black from x 7.
    void draw(halcyx::DrawContext& context) override;

    const halcyx::WideString& label() const { return label_; }
    const halcyx::ColorVector& colour() const { return colour_; }

private:
    halcyx::WideString label_;
    halcyx::ColorVector colour_;
};

class WPlayerItem : public halcyx::WListItem {
public:
    // A score row; alive and dead -1 show no alive text; points -1 shows none.
    WPlayerItem(const halcyx::WideString& name, int32_t frags, int32_t alive, int32_t dead,
                const halcyx::ColorVector& colour, bool local, int32_t points);
    // The local marker, the name, points, frags and the alive text in their columns.
    void draw(halcyx::DrawContext& context) override;

    const halcyx::WideString& name() const { return name_; }
    int32_t points() const { return points_; }
    int32_t frags() const { return frags_; }
    const halcyx::WideString& aliveText() const { return aliveText_; }
    bool isLocal() const { return local_ != 0; }
    const halcyx::ColorVector& colour() const { return colour_; }
    // The left edges of the points and frags columns (the alive text is at 450).
    int32_t pointsColumn() const { return aliveText_.isEmpty() ? 350 : 250; }
    int32_t fragsColumn() const { return aliveText_.isEmpty() ? 450 : 350; }

private:
    halcyx::WideString name_;
    int32_t points_ = -1;
    int32_t frags_ = 0;
    halcyx::WideString aliveText_;
    uint8_t local_ = 0;
    halcyx::ColorVector colour_;
    halcyx::RefPtr<halcyx::Image> marker_;
};

class WPlayerWait : public halcyx::WListItem {
public:
    // A connection row by the record's progress bytes. kickCallback set: the
    // row gets a kick button (the host's rows of remote players).
    WPlayerWait(halcyx::Style* style, const halcyx::WideString& name, bool squadReceived, bool loaded,
                const halcyx::ColorVector& colour, bool local, uint32_t peer, bool inGame, bool spawned,
                const halcyx::EventCallback& kickCallback);
    // The local marker, the name, the dots and the status.
    void draw(halcyx::DrawContext& context) override;
    // Puts the kick button at the row's right edge.
    void layout() override;

    const halcyx::WideString& name() const { return name_; }
    const halcyx::WideString& status() const { return status_; }
    int32_t dots() const { return dots_; }
    bool isLocal() const { return local_ != 0; }
    uint32_t peer() const { return peer_; }
    WKickButton* kickButton() const { return kick_; }

private:
    halcyx::Style* rowStyle_ = nullptr;
    halcyx::WideString name_;
    halcyx::WideString status_;
    int32_t dots_ = 0;
    uint8_t local_ = 0;
    halcyx::ColorVector colour_;
    halcyx::RefPtr<halcyx::Image> marker_;
    uint32_t peer_ = 0;
    WKickButton* kick_ = nullptr;
};

class WKickButton : public halcyx::WWindow {
public:
    // A 50 x 18 button in the row with the caption and the style's font; the row's style draws it
    // while the button has none of its own.
    WKickButton(halcyx::WWindow* parent, const halcyx::WideString& caption, halcyx::Style* rowStyle,
                const halcyx::EventCallback& callback);
    // The caption in grey over the whole button.
    void draw(halcyx::DrawContext& context) override;
    bool isTransparent() const override { return true; }
    // Fires the callback with a ButtonPressEvent; handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    const halcyx::WideString& caption() const { return caption_; }

private:
    halcyx::WideString caption_;
    halcyx::Style* rowStyle_ = nullptr;
    halcyx::EventCallback callback_;
};

// The localised gui text of the key; the key itself when the tables lack it.
halcyx::WideString listText(const char* key);
// Draws the marker image tinted with the colour × 1.4 at x, centred in the row's height.
void drawPlayerMarker(halcyx::DrawContext& context, halcyx::Image* marker, const halcyx::ColorVector& colour,
                      int32_t x, int32_t rowHeight);

} // namespace kyv
