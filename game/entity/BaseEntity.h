#pragma once
// The part of every entity that makes it visible on the map: the sprite it
// names, the sequence of that sprite it plays frame by frame, the direction
// picture that matches its facing, the integer map box kept in step with its
// floating-point position, and its drawing. The frame lists of sequences
// also carry control codes (negative entries) that Entity acts on.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/file/ChecksumFile.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/math/Matrix3.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Render;
class Sprite;
class SpriteAnimation;
} // namespace halcyx

namespace kyv {

// A name kept with what its wide-string record adds to a checksum, worked out
// on first use after each change: the world checksum writes every entity's
// sprite name at every tick, and names rarely change. Only assignment changes
// the text, so the span cannot go stale.
class ChecksumName {
public:
    ChecksumName& operator=(const halcyx::WideString& text)
    {
        text_ = text;
        spanKnown_ = false;
        return *this;
    }
    operator const halcyx::WideString&() const { return text_; }
    const halcyx::WideString& text() const { return text_; }
    // What writing the name as a wide string adds to the sums.
    const halcyx::ChecksumSpan& span()
    {
        if (!spanKnown_)
            findSpan();
        return span_;
    }

private:
    void findSpan();

    halcyx::WideString text_;
    halcyx::ChecksumSpan span_;
    bool spanKnown_ = false;
};

class BaseEntity : public halcyx::MapEntity {
public:
    // `sequenceIndex` with no sequence, and `sequenceFrame` before a sequence's first frame.
    static constexpr uint16_t NoSequence = 0xFFFF;
    static constexpr uint16_t BeforeFirstFrame = 0xFFFF;
    // Milliseconds between frames until a sequence sets its own.
    static constexpr uint16_t DefaultSequenceDelay = 66;
    // Map units per world unit.
    static constexpr float MapUnitsPerWorldUnit = 4.0f;
    // The tint layers.
    enum TintLayer : int32_t { TintBase = 0, TintSkin = 1, TintHair = 2, TintTeam = 3 };

    // Never made by itself: the base of Entity.
    BaseEntity() = default;
    ~BaseEntity() override;

    // Draws the current frame through the render at the record's place (nothing without a sprite).
    void fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info) override;
    // Resets frame, position, offset, map part (the table index stays), sprite, sequence, tints and flags.
    virtual void init();
    // Plays the named sequence of the sprite from its start; false without a sprite or such a sequence.
    virtual bool setSequence(const halcyx::WideString& name);
    // Takes the named sprite from the world's sprite table and plays its "default" sequence; false when either is missing.
    virtual bool setSprite(const halcyx::WideString& name);
    // Plays the sprite's sequence of an index; false out of range.
    bool setSequenceByIndex(int32_t index);
    // Picks the direction picture from the forward axis and refreshes the image rectangle.
    void updateFacing();
    // Moves the map box to the position and tells the map (nothing once destroyed).
    void updateMapPlacement();
    // Moves the map box to the position and updates the screen bounds, without telling the map.
    void moveBoxToPosition();
    // Turns one direction picture back or forward, with the frame to match.
    void stepRotationBack();
    void stepRotationForward();
    // The material byte of the tile object right under the entity; -1 when none.
    int32_t getFloorMaterial();
    // The render's hit value (0 to 255) for the current frame at a point; 0 without a sprite.
    int32_t spriteHitValue(halcyx::Render& render, const halcyx::Point& point);

    // True once the table has destroyed the entity.
    bool isDestroyed() const { return destroyed_ != 0; }
    // True while the selected bit of the drawing flags is set.
    bool isSelected() const { return (drawingFlags & DrawingSelected) != 0; }
    // Sets or clears the selected bit and stamps the change with a frame number.
    void setSelected(bool selected, int32_t stamp)
    {
        drawingFlags =
            static_cast<uint8_t>(selected ? drawingFlags | DrawingSelected : drawingFlags & ~DrawingSelected);
        selectionStamp = stamp;
    }
    // The sprite of the world's table the entity shows; null when it has none.
    halcyx::Sprite* sprite() const;
    // The animation of the current sequence; null when there is none.
    halcyx::SpriteAnimation* animation() const;
    // The sprite's index in the world's table (0: none) and its name.
    uint16_t spriteIndex() const { return spriteIndex_; }
    const halcyx::WideString& spriteName() const { return spriteName_; }
    // The name the current sequence was asked for, and the name in the sprite's record.
    const halcyx::WideString& sequenceName() const { return sequenceName_; }
    const halcyx::WideString& sequenceRecordName() const { return sequenceRecordName_; }
    // The animation the current sequence shows.
    uint16_t animationIndex() const { return animationIndex_; }
    // The current sequence's entries (frame numbers and negative control codes) and values.
    const std::vector<int16_t>& frameList() const { return frameList_; }
    const std::vector<float>& frameValues() const { return frameValues_; }
    // True once the current sequence has shown a frame.
    bool isSequenceRunning() const { return sequenceRunning_ != 0; }
    // The frame number (plus 1) at which the picture or place last changed.
    int32_t redrawStamp() const { return redrawStamp_; }
    // Stamps the redraw with the world's frame number (an editor's change is drawn on the next frame).
    void stampRedraw();
    // True when the redraw stamp is the current world's frame number: the change is drawn in this frame.
    bool redrawnThisFrame() const override;
    // The most entries a frame list holds: positions are 16-bit and 0xFFFF means before the first.
    static constexpr size_t MaxFrameListLength = 0xFFFF;
    // Replaces the sequence without a sprite (tools and tests); entries past the longest list are dropped.
    void setFrameList(const std::vector<int16_t>& frames, const std::vector<float>& values);

    // The fields the world checksum reads of every entity at every tick come
    // first, side by side (one or two cache lines instead of four): the walk
    // over thousands of entities waits on memory, not on summing.
    halcyx::Vector3 position;   // world position in world units
    uint16_t sequenceIndex = 0; // the sequence in the sprite; NoSequence for none
    uint16_t sequenceFrame = 0; // position in the frame list; BeforeFirstFrame right after a set

protected:
    int32_t playerIndex_ = 0; // the owning player's index (Entity::playerIndex)
    ChecksumName spriteName_;

public:
    halcyx::Matrix3 orientation;                   // the entity's frame; the third row is its forward axis
    halcyx::Vector3 offset;                        // from the position to the map box's near corner
    int32_t selectionStamp = 0;                    // world frame number + 1 at the last change of selection
    halcyx::SpriteTints tints;                     // base, skin, hair and team colours
    uint16_t sequenceDelay = DefaultSequenceDelay; // milliseconds between frames
    uint16_t animationFrame = 0;                   // the animation frame shown
    int8_t animationRotation = 0;                  // the direction picture shown

protected:
    // Takes the sprite's sequence record of an index as the current sequence.
    bool takeSequence(int32_t index, const halcyx::WideString& name);
    // Takes a frame list and its values as the current sequence's, before its first frame.
    void takeFrameList(const std::vector<int16_t>& frames, const std::vector<float>& values);
    // Refreshes the image rectangle from the current frame and direction.
    void refreshImageRect();
    // The direction pictures of the current animation; 1 without one.
    int32_t rotationCount() const;
    // Turns to the direction picture `animationRotation` of n.
    void faceRotation(int32_t rotations);
    // Turns one direction picture forward or back, wrapping round; without a sprite, clears the image.
    void stepRotation(bool forward);
    // The shared highlight tints: every layer (0.3, 0.4, 0.3), both extra values 1.
    static halcyx::SpriteTints* highlightTints();
    // Draws the current frame with these tints.
    void drawFrame(halcyx::Render& render, const halcyx::EntityRenderInfo& info, halcyx::SpriteTints* drawTints);

    friend class EntityTable;
    uint16_t spriteIndex_ = 0;
    halcyx::WideString sequenceName_;
    halcyx::WideString sequenceRecordName_;
    uint16_t animationIndex_ = 0;
    std::vector<int16_t> frameList_;
    std::vector<float> frameValues_;
    int32_t redrawStamp_ = 0;
    uint32_t sequenceSerial_ = 0; // counts the sequences taken, so a step sees when its sequence was replaced
    uint8_t sequenceRunning_ = 0;
    uint8_t destroyed_ = 0; // set by the entity table; stops map placement
};

} // namespace kyv
