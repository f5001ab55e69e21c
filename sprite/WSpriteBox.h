#pragma once
// The window that shows one sprite: a frame of a sequence in one rotation
// with its four tinted layers, the bounding box and foot point, the layer
// extents, the weapon release point and a ground grid that slides under the
// figure by the sequence's step sizes. It steps through a sequence following
// its key-frame codes. In load-on-demand mode it reads an animation's
// pictures from the sprite's file when the sprite holds none.
#include <array>
#include <cstdint>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WSpriteBox : public halcyx::WWindow {
public:
    // Key-frame codes of a sequence's entries.
    static constexpr int16_t codeWeaponRelease = -43;
    static constexpr int16_t codeAnimGoto = -5;
    static constexpr int16_t codeAnimRepeat = -4;
    static constexpr int16_t codeAnimRate = -3;
    static constexpr int16_t codeAnimDelay = -2;
    // Playback interval set by a sequence change and at its end, in ms.
    static constexpr int32_t defaultInterval = 66;

    // Flags and colours at their defaults; no sprite.
    WSpriteBox(halcyx::WWindow* parent, const halcyx::Rect& rect, bool loadOnDemand);
    // Releases the animation, then the sprite.
    ~WSpriteBox() override;

    // Shows another sprite (retained) at the current animation index.
    void setSprite(halcyx::Sprite* sprite);
    // Shows the animation of the index (none past the count).
    void setAnimation(int32_t index);
    // Chooses a sequence: its animation, interval 66, its release point.
    void setSequence(int32_t index);
    // Chooses an entry position; the frame is the raw entry (a code shows no figure).
    void setFrame(int32_t position);
    void setFootPosition(int32_t x, int32_t y);
    void setBoundingBox(uint8_t x, uint8_t y, uint8_t z);
    // One playback step: next entry (wrap or hold), ground moved by the step size, key frames followed.
    void advanceFrame();
    // Ground offset for a directly chosen position: minus the step sizes before it along the direction.
    void recomputeGroundOffset();
    // First position of the sequence holding a frame number; 0 when none is reachable.
    int32_t firstFramePosition(int32_t sequence) const;
    void resetGroundOffset() { groundOffset_ = halcyx::Vector3(); }
    // Fill, grid, release point, bounding box, figure and extents, foot marker.
    void draw(halcyx::DrawContext& context) override;

    // Key-frame resolution from a position: follows the codes (at most one
    // step per entry, never outside the entries) and returns the frame number
    // reached, moving the position onto it; -1 when none is reachable (the
    // position is left as it was). An Anim Rate sets the interval.
    static int32_t resolveKeyFrames(const halcyx::SpriteSequence& sequence, int32_t& position, int32_t& interval);
    // The first position whose entry is a frame number, following the codes
    // with Anim Repeat restarting at 0; -1 when none is reachable.
    static int32_t scanFirstFrame(const halcyx::SpriteSequence& sequence);
    // The normalised facing of a rotation on the ground; zero for 8 and up.
    static halcyx::Vector3 directionOf(int32_t rotation);
    // Draws an isometric box of the size with its corner (0, 0, 0) at the origin.
    static void drawIsoBox(halcyx::DrawContext& context, const halcyx::Point& origin, int32_t x, int32_t y, int32_t z);
    // Where the release point lies in box coordinates.
    halcyx::Point releaseScreenPoint() const;

    // State the owners set directly.
    std::array<halcyx::ColorVector, 4> tintColours{halcyx::ColorVector::white, halcyx::ColorVector::white,
                                                   halcyx::ColorVector::white, halcyx::ColorVector::white};
    std::array<float, 4> tintAmounts{};
    std::array<float, 4> tintDesaturations{};
    halcyx::ColorVector backgroundColour;
    int32_t rotation = 0;
    bool showGrid = true;
    bool showBoundingBox = true;
    bool showExtents = true;
    bool loop = false;
    bool showRelease = true;

    // State read back.
    halcyx::Sprite* sprite() const { return sprite_.get(); }
    halcyx::SpriteAnimation* animation() const { return animation_.get(); }
    int32_t sequence() const { return sequence_; }
    int32_t position() const { return position_; }
    int32_t animationIndex() const { return animationIndex_; }
    int32_t frame() const { return frame_; }
    int32_t frameInterval() const { return frameInterval_; }
    bool releaseFound() const { return releaseFound_; }
    const std::array<int32_t, 3>& releasePoint() const { return releasePoint_; }
    const halcyx::Vector3& groundOffset() const { return groundOffset_; }
    // Whether a figure would be drawn: an animation, a frame and a rotation inside it.
    bool showsFigure() const;

private:
    // The animation to show for the index (the sprite's own, or read from its file).
    halcyx::RefPtr<halcyx::SpriteAnimation> loadAnimationImages(int32_t index) const;
    void showAnimation(int32_t index);
    // Scans the sequence for its first Weapon Release.
    void findReleasePoint();
    void drawGroundGrid(halcyx::DrawContext& context) const;
    void drawReleasePoint(halcyx::DrawContext& context) const;
    // A point near the release point (world units from the box's ground centre) in box coordinates.
    halcyx::Point releasePlace(const halcyx::Vector3& offset) const;
    void drawFigure(halcyx::DrawContext& context) const;
    const halcyx::SpriteSequence* currentSequence() const;

    halcyx::Point foot_;
    std::array<uint8_t, 3> box_{};
    halcyx::RefPtr<halcyx::Sprite> sprite_;
    halcyx::RefPtr<halcyx::SpriteAnimation> animation_;
    int32_t sequence_ = 0;
    int32_t position_ = 0;
    int32_t animationIndex_ = 0;
    int32_t frame_ = 0;
    int32_t frameInterval_ = defaultInterval;
    bool loadOnDemand_ = false;
    std::array<int32_t, 3> releasePoint_{};
    bool releaseFound_ = false;
    halcyx::Vector3 groundOffset_;
};

} // namespace kyv
