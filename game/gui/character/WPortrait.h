#pragma once
// The small picture of one character: the squad portraits of the HUD bar,
// the dialogue window and the character, loot, squad and recruiting screens.
// It shows the character's portrait tinted in the interface colour (bright
// when selected, dim when not, grey when dead or greyed, dark red when
// marked), a frame while selected when asked, a rank badge in the corner or
// a points caption, gives the name (and rank) as its tool tip, and reports
// left, right and double clicks to its owner, which decides what they mean.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WPortrait : public halcyx::WWindow {
public:
    // The size of a portrait made from a point.
    static constexpr int32_t kWidth = 75;
    static constexpr int32_t kHeight = 100;
    // The folders of the pictures and the picture shown for a name that is no simple name.
    static constexpr const char* kPortraitFolder = "gui/char/";
    static constexpr const char* kRankFolder = "gui/rank/";
    static constexpr const char* kNoPortrait = "no_char";
    // The sound of every press.
    static constexpr const char* kClickSound = "sound/game/BUTN_Character.wav";

    // A portrait in the rectangle.
    WPortrait(halcyx::WWindow* parent, const halcyx::Rect& rect);
    // A 75 x 100 portrait whose top-left corner is the point.
    static WPortrait* WPortraitWithRect(halcyx::WWindow* parent, const halcyx::Point& point);
    // Releases the images and disconnects the callbacks.
    ~WPortrait() override;

    // Shows the entity (null when stale): picture, name tool tip, points, rank when showName; nothing for the same one.
    void loadCharacterPortrait(EntityHandle entity);
    // Points caption instead of the badge; on a change rebuilds the tool tip and points without the rank.
    void setShowPoints(bool on);
    // Whether the next entity load adds the rank to the tool tip and loads the badge.
    void setShowName(bool on) { showName_ = on; }
    // Bright tint and frame allowed; repaints on a change.
    void setSelected(bool on);
    // The points caption's value; repaints on a change.
    void setPoints(int32_t points);
    // The scale of the images loaded afterwards.
    void setImageScale(float x, float y);
    // Loads the portrait picture (or the badge) by name at the scale; nothing for the stored name.
    void setImageName(const halcyx::WideString& name);
    void setRankImageName(const halcyx::WideString& name);
    // Replaces the picture (or the badge) and repaints.
    void setImage(halcyx::Image* image);
    void setRankImage(halcyx::Image* image);
    // Fills the slot with the named image, resampled when a scale is not 1 (cached by name and scale); empty when missing.
    static void loadScaledImage(const halcyx::WideString& name, halcyx::RefPtr<halcyx::Image>& slot, float scaleX,
                                float scaleY);
    // Forgets every cached scaled image.
    static void clearScaledImages();
    // "gui/char/" + the name when it is a simple name (no folder, drive or control character), else
    // "gui/char/no_char"; empty (no picture) for an empty name.
    static halcyx::WideString portraitPath(const halcyx::WideString& name);
    // True for a name that stays inside its folder: not empty, no folder, drive or control character, no "..".
    static bool isSimpleName(const halcyx::WideString& name);
    // "gui/rank/" + the key when it is a simple name; else empty (no badge).
    static halcyx::WideString rankPath(const halcyx::WideString& key);

    // Picture tinted, frame, points caption, badge.
    void draw(halcyx::DrawContext& context) override;
    // Repaints when the entity's alive state changed.
    void onUpdate() override;
    // Click sound; left or right fires its callback when set (true), else false.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Fires the double-click callback when set; true.
    uint8_t onMouseDouble(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // True: what lies below shows around the picture.
    bool isTransparent() const override { return true; }

    // The callbacks (each fired with a WindowEvent of the portrait).
    void setClickCallback(const halcyx::EventCallback& callback) { clickCallback_ = callback; }
    void setRightClickCallback(const halcyx::EventCallback& callback) { rightClickCallback_ = callback; }
    void setDoubleClickCallback(const halcyx::EventCallback& callback) { doubleClickCallback_ = callback; }

    // ---- State
    halcyx::KeyModifiers lastModifiers() const { return lastModifiers_; }
    uint8_t lastButton() const { return lastButton_; }
    int32_t tag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }
    bool greyed() const { return greyed_; }
    void setGreyed(bool on) { greyed_ = on; }
    bool redTint() const { return redTint_; }
    void setRedTint(bool on) { redTint_ = on; }
    bool framed() const { return framed_; }
    void setFramed(bool on) { framed_ = on; }
    bool tint() const { return tint_; }
    void setTint(bool on) { tint_ = on; }
    halcyx::Image* image() const { return image_.get(); }
    halcyx::Image* rankImage() const { return rankImage_.get(); }
    const halcyx::WideString& imageName() const { return imageName_; }
    const halcyx::WideString& rankImageName() const { return rankImageName_; }
    EntityHandle entity() const { return entity_; }
    bool showName() const { return showName_; }
    bool isSelected() const { return selected_; }
    bool showPoints() const { return showPoints_; }
    bool alive() const { return alive_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    int32_t points() const { return points_; }
    // The picture's tint for the current state (0.25 white + 0.75 base when selected).
    halcyx::ColorVector tintColour() const;

private:
    // The construction state: tint and selected on, the rest off, scale 1 x 1.
    void resetState();

    halcyx::EventCallback doubleClickCallback_;
    halcyx::EventCallback clickCallback_;
    halcyx::EventCallback rightClickCallback_;
    halcyx::KeyModifiers lastModifiers_ = 0;
    uint8_t lastButton_ = 0;
    int32_t tag_ = 0;
    bool greyed_ = false;
    bool redTint_ = false;
    halcyx::RefPtr<halcyx::Image> image_;
    halcyx::RefPtr<halcyx::Image> rankImage_;
    halcyx::WideString imageName_;
    halcyx::WideString rankImageName_;
    EntityHandle entity_;
    bool showName_ = false;
    bool tint_ = true;
    bool selected_ = true;
    bool framed_ = false;
    bool showPoints_ = false;
    bool alive_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int32_t points_ = 0;
};

} // namespace kyv
