#pragma once
// Everything a map object can look like: a small header (bounding box, foot
// point, material), named sequences that say which frames of which animation
// to play, and the animations themselves. One "<sprite>" file holds it all;
// the game reads it without pictures, the render caches load an animation's
// pictures later from the position recorded in the animation.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "halcyx/sprite/SpriteSequence.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class BIStream;
class BOStream;
class DrawContext;

class Sprite : public Object {
public:
    // Version of the "<sprite>" file.
    static constexpr int32_t FileVersion = 4;
    // Header byte of a new sprite.
    static constexpr uint8_t NewHeaderByte = 100;

    // The name; box, foot and material zero, header byte 100, no animations or sequences.
    explicit Sprite(const WideString& name = WideString());

    // Header.
    // A copy of the sprite's name (its file name).
    WideString getName() const { return name_; }
    void setName(const WideString& name) { name_ = name; }
    // x, y, z extent of the object's box.
    const std::array<uint8_t, 3>& boundingBox() const { return boundingBox_; }
    void setBoundingBox(const std::array<uint8_t, 3>& box) { boundingBox_ = box; }
    // The foot point in frame pixels.
    const Point& footPosition() const { return foot_; }
    void setFootPosition(const Point& foot) { foot_ = foot; }
    // Material number of the object.
    uint16_t material() const { return material_; }
    void setMaterial(uint16_t material) { material_ = material; }
    // The header byte, stored and loaded unchanged.
    uint8_t headerByte() const { return headerByte_; }
    void setHeaderByte(uint8_t value) { headerByte_ = value; }

    // Layers.
    // "base" 0, "skin" 1, "hair" 2, "tcol" 3 (any case); anything else -1.
    static int32_t layerIndex(const String& name);

    // Sequences (out-of-range indices and positions change nothing and read as empty).
    // Number of sequences.
    int32_t getSequenceCount() const { return static_cast<int32_t>(sequences_.size()); }
    // The sequence, or one shared empty record when out of range.
    const SpriteSequence& getSequence(uint16_t index) const;
    // Index of the first sequence with the name, ignoring case; -1 for an empty name or none.
    int32_t findSequence(const WideString& name) const;
    // Whether a sequence has the name.
    bool hasSequence(const WideString& name) const { return findSequence(name) >= 0; }
    // The name (negative index taken as 0), or "empty" when blank.
    String getSequenceName(int32_t index) const;
    // The animation index of the sequence; -1 when there is no such sequence.
    int32_t getSequenceAnimation(int32_t index) const;
    // Number of frames of the sequence; -1 when there is no such sequence.
    int32_t getFrameCount(int32_t index) const;
    // The frame number at the position; -1 when there is no such sequence or position.
    int32_t getFrame(int32_t index, int32_t position) const;
    // The value at the position; 0 when there is no such sequence or position.
    float getFrameValue(int32_t index, int32_t position) const;
    // Sets the frame at the position of the named sequence (appended first with
    // the animation index when absent); a position past the end appends with value 0.
    void setSequenceFrame(int32_t position, int16_t frame, uint16_t animation, const WideString& name);
    // Inserts the frame number with value 0 at the position (up to the frame count).
    void insertSequenceFrame(int32_t index, int32_t position, int16_t frame);
    // Removes the frame number and its value.
    void removeSequenceFrame(int32_t index, int32_t position);
    // Sets the value at the position.
    void setFrameValue(int32_t index, int32_t position, float value);
    // Every value of the sequence becomes the value.
    void setSequenceValues(int32_t index, float value);
    // Removes the sequence.
    void removeSequence(int32_t index);
    // Renames the sequence when the index is below the count.
    void renameSequenceAt(int32_t index, const WideString& name);
    // When no sequence has the new name, renames the one found by the old name.
    void renameSequence(const WideString& oldName, const WideString& newName);
    // Sorts the sequences by name (String order).
    void sortSequences();

    // Animations.
    // Number of animations.
    int32_t getAnimationCount() const { return static_cast<int32_t>(animations_.size()); }
    // The animation, or null out of range (no reference added).
    SpriteAnimation* getAnimation(int32_t index) const;
    // Number of frames; 0 out of range.
    int32_t getAnimationLength(int32_t index) const;
    // Cells of the first frame (the rotations); 1 out of range or without frames.
    int32_t getAnimationFrameCount(int32_t index) const;
    // Appends the animation (retained); null is ignored.
    void addAnimation(SpriteAnimation* animation);
    // A non-null animation replaces the entry at the index (the old one released).
    void setAnimation(SpriteAnimation* animation, uint16_t index);
    // Removes the sequences that play it, lowers higher references, then removes the entry.
    void removeAnimation(uint16_t index);
    // Removes every animation that no sequence refers to.
    void removeUnusedAnimations();
    // Index of the animation with the name, ignoring case; -1 when none.
    int32_t findAnimation(const WideString& name) const;
    bool hasAnimation(const WideString& name) const { return findAnimation(name) >= 0; }
    // The name (negative index taken as 0), or "empty" when blank.
    String getAnimationName(int32_t index) const;
    // Renames the animation when the index is below the count.
    void renameAnimationAt(int32_t index, const WideString& name);
    // When no animation has the new name, renames the one found by the old name.
    void renameAnimation(const WideString& oldName, const WideString& newName);
    // Releases every animation and destroys every sequence.
    void clear();

    // Drawing.
    // Draws every layer picture of one cell at origin + the extent's top-left
    // + the layer's offset, each layer first tinted (its palette's adjustment
    // reset, then colourised by its colour, amount and desaturation). Indices
    // outside the animations or the grid draw nothing. Built with the draw
    // contexts (halcyx/render/SpriteDrawing.cpp): callers link the render library.
    void drawCell(DrawContext& context, const Point& origin, int32_t animation, int32_t frame, int32_t rotation,
                  const std::array<ColorVector, 4>& colours, const std::array<float, 4>& amounts,
                  const std::array<float, 4>& desaturations) const;

    // Files.
    // Reads a "<sprite>" file without pictures, clearing the sprite first. A
    // wrong tag or version adds Fail; damaged counts and sequences that play
    // an animation beyond the list warn and add Fail. True when the stream is good.
    bool read(BIStream& in);
    // read, then every animation's picture block from the same stream.
    bool readWithImages(BIStream& in);
    // Writes the whole file with pictures; refuses (warning, Fail, nothing
    // written) a sprite the reader would refuse.
    bool write(BOStream& out);
    // One sequence record.
    static void writeSequence(BOStream& out, const SpriteSequence& sequence);
    // Reads one sequence record; false (Fail added) when it does not fit the file.
    static bool readSequence(BIStream& in, SpriteSequence& sequence);

protected:
    // Clears the sprite.
    ~Sprite() override;

private:
    // The sequence at the index, or null.
    SpriteSequence* sequenceAt(int32_t index);
    const SpriteSequence* sequenceAt(int32_t index) const;
    // Whether a sprite with these animations and sequences can be stored and read back.
    bool checkStorable() const;
    // The animation count and every "<spranim>" record.
    void writeAnimationRecords(BOStream& out);

    WideString name_;
    std::array<uint8_t, 3> boundingBox_{};
    Point foot_;
    uint16_t material_ = 0;
    uint8_t headerByte_ = NewHeaderByte;
    std::vector<RefPtr<SpriteAnimation>> animations_;
    std::vector<SpriteSequence> sequences_;
};

} // namespace halcyx
