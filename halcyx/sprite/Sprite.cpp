/*
 * Keeps a sprite's animations and the named sequences that play them, and reads and writes both as
 * one tagged binary record. A sequence refers to its animation by index, so whatever removes an
 * animation must also correct the sequences; removeAnimation does this, and both read and write
 * refuse an index outside the list. Look-ups answer a bad index with a fallback value, and most
 * edits ignore it. Writing goes over the animation records twice, because they hold offsets of
 * picture blocks that come after them.
 */
#include "halcyx/sprite/Sprite.h"

#include <algorithm>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kFileTag = "<sprite>";
// Counts above this are refused, as everywhere in binary files.
constexpr uint32_t kMaxCount = 0x1000000;
// Fewest bytes a sequence record takes: frame count, name length, animation index.
constexpr uint64_t kMinSequenceBytes = 4 + 4 + 2;
// Fewest bytes an animation record takes: "<spranim>" 0 "1" 0, offset, name length, frame count.
constexpr uint64_t kMinAnimationBytes = 10 + 2 + 4 + 4 + 4;
// Bytes per frame of a sequence record: an i16 frame number and an f32 value.
constexpr uint64_t kSequenceFrameBytes = 2 + 4;

// Equality that ignores case, as the look-ups of names want it.
bool sameIgnoringCase(const String& a, const String& b)
{
    // The counter is static, so it has to be raised again before the function returns; otherwise
    // later String comparisons would ignore case too.
    --String::caseSensitivity;
    const bool same = a.compare(b) == 0;
    ++String::caseSensitivity;
    return same;
}

// The result can refer to the argument itself, which callers pass as a temporary. They return a
// String by value from the same expression, so the copy is made while the temporary still lives;
// keeping the reference would not work.
const String& blankAsEmpty(const String& name)
{
    static const String empty("empty");
    return name.isEmpty() ? empty : name;
}

} // namespace

// The name comes from the caller and is not part of the file: read leaves it alone, and write does
// not store it.
Sprite::Sprite(const WideString& name) : name_(name)
{
}

Sprite::~Sprite()
{
    clear();
}

// The position in the table is the layer number, so the order must stay in step with the layer
// constants. HAIR gives 2, and an unknown name gives -1, which the importer treats as an error.
int32_t Sprite::layerIndex(const String& name)
{
    static const char* const names[SpriteLayerCount] = {"base", "skin", "hair", "tcol"};
    for (int32_t i = 0; i < SpriteLayerCount; ++i)
        if (sameIgnoringCase(name, String(names[i])))
            return i;
    return -1;
}

// ---- Sequences.

SpriteSequence* Sprite::sequenceAt(int32_t index)
{
    // The pointer leads into the vector, so it holds only until a sequence is added, removed or
    // sorted.
    if (index < 0 || index >= getSequenceCount())
        return nullptr;
    return &sequences_[size_t(index)];
}

const SpriteSequence* Sprite::sequenceAt(int32_t index) const
{
    // The cast is sound because the other overload only looks up and changes nothing; the result
    // becomes const again on return.
    return const_cast<Sprite*>(this)->sequenceAt(index);
}

const SpriteSequence& Sprite::getSequence(uint16_t index) const
{
    // One shared empty sequence stands in for a missing one, so callers need no null test but
    // cannot tell the two cases apart.
    static const SpriteSequence empty;
    const SpriteSequence* sequence = sequenceAt(index);
    return sequence ? *sequence : empty;
}

int32_t Sprite::findSequence(const WideString& name) const
{
    const String narrow = name.toNarrow();
    // A blank name matches nothing, not even a sequence with a blank name. setSequenceFrame
    // therefore adds a new sequence each time it is given one.
    if (narrow.isEmpty())
        return -1;
    // Names of another length never match: the length test spares the
    // character by character comparison of most names.
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].name.length() == narrow.length() && sameIgnoringCase(sequences_[i].name, narrow))
            return static_cast<int32_t>(i);
    return -1;
}

String Sprite::getSequenceName(int32_t index) const
{
    // A negative index is read as 0 and gives the first sequence's name, unlike in
    // getSequenceAnimation, where it gives -1. The word empty comes back for an index past the end
    // or a blank name.
    const SpriteSequence* sequence = sequenceAt(std::max(index, 0));
    return blankAsEmpty(sequence ? sequence->name : String());
}

int32_t Sprite::getSequenceAnimation(int32_t index) const
{
    const SpriteSequence* sequence = sequenceAt(index);
    return sequence ? sequence->animation : -1;
}

int32_t Sprite::getFrameCount(int32_t index) const
{
    // A sequence without frames gives 0, a missing one -1.
    const SpriteSequence* sequence = sequenceAt(index);
    return sequence ? static_cast<int32_t>(sequence->frames.size()) : -1;
}

int32_t Sprite::getFrame(int32_t index, int32_t position) const
{
    const SpriteSequence* sequence = sequenceAt(index);
    if (!sequence || position < 0 || size_t(position) >= sequence->frames.size())
        return -1;
    // Frames are signed, so a stored -1 looks the same as the answer for a missing position.
    return sequence->frames[size_t(position)];
}

float Sprite::getFrameValue(int32_t index, int32_t position) const
{
    const SpriteSequence* sequence = sequenceAt(index);
    // Tested against values and not frames, since the code does not take the two lists to be of
    // equal length.
    if (!sequence || position < 0 || size_t(position) >= sequence->values.size())
        return 0.0f;
    return sequence->values[size_t(position)];
}

// Finds the sequence by name, or adds it. The animation index is used only for a new sequence; an
// existing one keeps its own.
void Sprite::setSequenceFrame(int32_t position, int16_t frame, uint16_t animation, const WideString& name)
{
    int32_t index = findSequence(name);
    if (index < 0) {
        SpriteSequence added;
        added.name = name.toNarrow();
        added.animation = animation;
        sequences_.push_back(std::move(added));
        index = getSequenceCount() - 1;
    }
    SpriteSequence& sequence = sequences_[size_t(index)];
    // A position inside the list replaces the frame and leaves its value. Any other one, negative
    // or far past the end, appends: position 10 on three frames makes a fourth frame at position
    // 3.
    if (position >= 0 && size_t(position) < sequence.frames.size()) {
        sequence.frames[size_t(position)] = frame;
        return;
    }
    sequence.frames.push_back(frame);
    // Brings values to the length frames had before the push, so that the new 0 lands beside the
    // new frame. Five values on three frames are cut to three, then become four.
    sequence.values.resize(sequence.frames.size() - 1, 0.0f);
    sequence.values.push_back(0.0f);
}

void Sprite::insertSequenceFrame(int32_t index, int32_t position, int16_t frame)
{
    SpriteSequence* sequence = sequenceAt(index);
    // A position equal to the frame count is allowed and appends.
    if (!sequence || position < 0 || size_t(position) > sequence->frames.size())
        return;
    sequence->frames.insert(sequence->frames.begin() + position, frame);
    // A shorter value list takes its 0 at the end: with five frames, two values and position 4, it
    // goes in at 2.
    const size_t at = std::min(size_t(position), sequence->values.size());
    sequence->values.insert(sequence->values.begin() + static_cast<ptrdiff_t>(at), 0.0f);
}

void Sprite::removeSequenceFrame(int32_t index, int32_t position)
{
    SpriteSequence* sequence = sequenceAt(index);
    if (!sequence || position < 0)
        return;
    // Each list gets its own bounds test, because a position can exist in frames and be missing
    // from values.
    if (size_t(position) < sequence->frames.size())
        sequence->frames.erase(sequence->frames.begin() + position);
    if (size_t(position) < sequence->values.size())
        sequence->values.erase(sequence->values.begin() + position);
}

void Sprite::setFrameValue(int32_t index, int32_t position, float value)
{
    SpriteSequence* sequence = sequenceAt(index);
    if (sequence && position >= 0 && size_t(position) < sequence->values.size())
        sequence->values[size_t(position)] = value;
}

void Sprite::setSequenceValues(int32_t index, float value)
{
    if (SpriteSequence* sequence = sequenceAt(index))
        std::fill(sequence->values.begin(), sequence->values.end(), value);
}

void Sprite::removeSequence(int32_t index)
{
    // sequenceAt serves as the range test. Sequences behind the removed one move down by one, so
    // indices held by callers change meaning.
    if (sequenceAt(index))
        sequences_.erase(sequences_.begin() + index);
}

void Sprite::renameSequenceAt(int32_t index, const WideString& name)
{
    // Makes no test for duplicates. Of two sequences with one name, findSequence then finds only
    // the first.
    if (SpriteSequence* sequence = sequenceAt(index))
        sequence->name = name.toNarrow();
}

void Sprite::renameSequence(const WideString& oldName, const WideString& newName)
{
    // Nothing happens when the new name is taken, and as the look-up ignores case, a change from
    // walk to Walk counts as taken. An unknown old name gives -1, which renameSequenceAt ignores.
    if (findSequence(newName) < 0)
        renameSequenceAt(findSequence(oldName), newName);
}

void Sprite::sortSequences()
{
    // Stable, so sequences of equal name keep their order and findSequence still finds the same
    // one of them. Indices change, but each sequence carries its animation index along.
    std::stable_sort(sequences_.begin(), sequences_.end(),
                     [](const SpriteSequence& a, const SpriteSequence& b) { return a.name < b.name; });
}

// ---- Animations.

SpriteAnimation* Sprite::getAnimation(int32_t index) const
{
    if (index < 0 || index >= getAnimationCount())
        return nullptr;
    // A plain pointer without a reference of its own: the caller must take one to keep the
    // animation beyond its removal from the list.
    return animations_[size_t(index)].get();
}

int32_t Sprite::getAnimationLength(int32_t index) const
{
    const SpriteAnimation* animation = getAnimation(index);
    return animation ? static_cast<int32_t>(animation->frameCount()) : 0;
}

// Answers the number of rotations, not of frames, which getAnimationLength gives. A missing
// animation or one without frames counts as 1.
int32_t Sprite::getAnimationFrameCount(int32_t index) const
{
    const SpriteAnimation* animation = getAnimation(index);
    if (!animation || animation->frameCount() == 0)
        return 1;
    return static_cast<int32_t>(animation->rotationCount());
}

void Sprite::addAnimation(SpriteAnimation* animation)
{
    // Null is dropped, so the list holds no null entries and the loops over it need no test.
    if (animation)
        animations_.emplace_back(animation);
}

void Sprite::setAnimation(SpriteAnimation* animation, uint16_t index)
{
    // Replaces an existing entry and never extends the list. Sequences with this index play the
    // new animation from then on.
    if (animation && index < animations_.size())
        animations_[index].reset(animation);
}

void Sprite::removeAnimation(uint16_t index)
{
    if (index >= animations_.size())
        return;
    // The sequences of the removed animation must go before the others are lowered. Removing 2
    // erases those that play 2, then turns 3 into 2 and 4 into 3; in the other order, the former 3
    // would be erased as well.
    std::erase_if(sequences_, [index](const SpriteSequence& s) { return s.animation == index; });
    for (SpriteSequence& sequence : sequences_)
        if (sequence.animation > index)
            --sequence.animation;
    animations_.erase(animations_.begin() + index);
}

void Sprite::removeUnusedAnimations()
{
    // From the back: removing one only lowers the indices above it.
    for (int32_t i = getAnimationCount() - 1; i >= 0; --i) {
        // With animations 0 to 3 and only 1 and 3 in use, 2 goes and 3 becomes 2, then 0 goes and
        // the two end up as 0 and 1.
        const bool used = std::any_of(sequences_.begin(), sequences_.end(),
                                      [i](const SpriteSequence& s) { return s.animation == i; });
        if (!used)
            removeAnimation(static_cast<uint16_t>(i));
    }
}

int32_t Sprite::findAnimation(const WideString& name) const
{
    // Has no test for a blank name, unlike findSequence, so a blank one finds the first animation
    // without a name.
    const String narrow = name.toNarrow();
    for (size_t i = 0; i < animations_.size(); ++i)
        if (sameIgnoringCase(animations_[i]->name(), narrow))
            return static_cast<int32_t>(i);
    return -1;
}

String Sprite::getAnimationName(int32_t index) const
{
    const SpriteAnimation* animation = getAnimation(std::max(index, 0));
    return blankAsEmpty(animation ? animation->name() : String());
}

void Sprite::renameAnimationAt(int32_t index, const WideString& name)
{
    if (SpriteAnimation* animation = getAnimation(index))
        animation->setName(name.toNarrow());
}

void Sprite::renameAnimation(const WideString& oldName, const WideString& newName)
{
    // Follows the rule of renameSequence: a new name already in use, in whatever case, leaves
    // everything as it is.
    if (findAnimation(newName) < 0)
        renameAnimationAt(findAnimation(oldName), newName);
}

void Sprite::clear()
{
    // Drops the list's references only; an animation that is also held elsewhere lives on. Name,
    // bounding box, foot and material stay.
    animations_.clear();
    sequences_.clear();
}

// ---- Files.

void Sprite::writeSequence(BOStream& out, const SpriteSequence& sequence)
{
    // The frame count rules the record: missing values go out as 0 and surplus ones are left out,
    // so that readSequence can expect n of each. Three frames take 4 + 3 * 6 + 4 + 2 = 28 bytes
    // plus the name's characters.
    const size_t n = sequence.frames.size();
    out.writeUInt(static_cast<uint32_t>(n));
    for (int16_t frame : sequence.frames)
        out.writeShort(frame);
    for (size_t i = 0; i < n; ++i)
        out.writeFloat(i < sequence.values.size() ? sequence.values[i] : 0.0f);
    out.writeString(sequence.name);
    out.writeUShort(sequence.animation);
}

bool Sprite::readSequence(BIStream& in, SpriteSequence& sequence)
{
    const uint32_t n = in.readUInt();
    if (in.failed())
        return false;
    // Tested before anything is allocated, so a damaged count cannot ask for huge lists. The
    // constant makes the product 64 bits wide, so it cannot overflow; 100 frames need at least 606
    // bytes left.
    if (n > kMaxCount || !in.fits(n * kSequenceFrameBytes + 4 + 2)) {
        HX_WARNING("Sprite sequence refused: %u frames do not fit the file", n);
        in.addState(Stream::Fail);
        return false;
    }
    sequence.frames.resize(n);
    for (int16_t& frame : sequence.frames)
        frame = in.readShort();
    sequence.values.resize(n);
    for (float& value : sequence.values)
        value = in.readFloat();
    in.readString(sequence.name);
    sequence.animation = in.readUShort();
    return !in.failed();
}

bool Sprite::read(BIStream& in)
{
    // Starts from an empty sprite, but a later failure can leave part of the lists filled, so the
    // content counts only after a true. The order of the reads mirrors write and must change
    // together with it.
    clear();
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (!(header.tag == String(kFileTag)) || header.version != FileVersion) {
        in.addState(Stream::Fail);
        return false;
    }
    for (uint8_t& extent : boundingBox_)
        extent = in.readByte();
    foot_.x = in.readInt();
    foot_.y = in.readInt();
    material_ = in.readUShort();
    headerByte_ = in.readByte();

    const String spriteName = name_.toNarrow();
    const uint32_t sequenceCount = in.readUInt();
    if (in.failed())
        return false;
    // Each sequence takes at least 10 bytes, so 1000 of them are refused when fewer than 10000
    // bytes are left.
    if (sequenceCount > kMaxCount || !in.fits(sequenceCount * kMinSequenceBytes)) {
        HX_WARNING("Sprite %s refused: %u sequences do not fit the file", spriteName.c_str(), sequenceCount);
        in.addState(Stream::Fail);
        return false;
    }
    sequences_.resize(sequenceCount);
    for (SpriteSequence& sequence : sequences_)
        if (!readSequence(in, sequence))
            return false;

    const uint32_t animationCount = in.readUInt();
    if (in.failed())
        return false;
    if (animationCount > kMaxCount || !in.fits(animationCount * kMinAnimationBytes)) {
        HX_WARNING("Sprite %s refused: %u animations do not fit the file", spriteName.c_str(), animationCount);
        in.addState(Stream::Fail);
        return false;
    }
    animations_.reserve(animationCount);
    for (uint32_t i = 0; i < animationCount; ++i) {
        RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
        animations_.push_back(animation);
        // The distance between the two positions is the size of the record alone; the pictures are
        // read later, by readWithImages.
        const int32_t before = in.tell();
        if (!animation->read(in))
            return false;
        animation->setMemorySize(static_cast<uint32_t>(in.tell() - before));
    }

    // A sequence may only play an animation of the list.
    for (const SpriteSequence& sequence : sequences_) {
        // This has to wait until here, because the sequences come before the animation count in
        // the file.
        if (sequence.animation >= animationCount) {
            HX_WARNING("Sprite %s refused: sequence %s plays animation %u of %u", spriteName.c_str(),
                       sequence.name.c_str(), unsigned(sequence.animation), animationCount);
            clear();
            in.addState(Stream::Fail);
            return false;
        }
    }
    return !in.failed();
}

bool Sprite::readWithImages(BIStream& in)
{
    if (!read(in))
        return false;
    // Starts only after all records are read, and goes through the animations in the order in
    // which write puts out their pictures.
    for (const RefPtr<SpriteAnimation>& animation : animations_)
        if (!animation->readImages(in))
            return false;
    return !in.failed();
}

// Runs before the first byte goes out, so a refused sprite leaves nothing half written. The test
// of the sequences is the same one read makes, so write does not produce a file that read would
// refuse for that reason.
bool Sprite::checkStorable() const
{
    const String spriteName = name_.toNarrow();
    for (const RefPtr<SpriteAnimation>& animation : animations_) {
        if (!animation->hasUniformFrames()) {
            HX_WARNING("Sprite %s not written: the frames of animation %s differ in rotation count", spriteName.c_str(),
                       animation->name().c_str());
            return false;
        }
    }
    for (const SpriteSequence& sequence : sequences_) {
        if (sequence.animation >= animations_.size()) {
            HX_WARNING("Sprite %s not written: sequence %s plays animation %u of %u", spriteName.c_str(),
                       sequence.name.c_str(), unsigned(sequence.animation), unsigned(animations_.size()));
            return false;
        }
    }
    return true;
}

// Called twice by write at the same position, so the output must take the same number of bytes
// both times; otherwise the second pass would run into the picture blocks or leave a gap.
void Sprite::writeAnimationRecords(BOStream& out)
{
    out.writeUInt(static_cast<uint32_t>(animations_.size()));
    for (const RefPtr<SpriteAnimation>& animation : animations_)
        animation->write(out);
}

bool Sprite::write(BOStream& out)
{
    if (!checkStorable()) {
        out.addState(Stream::Fail);
        return false;
    }
    writeTaggedHeader(TaggedHeader{String(kFileTag), FileVersion}, out);
    for (uint8_t extent : boundingBox_)
        out.writeByte(extent);
    out.writeInt(foot_.x);
    out.writeInt(foot_.y);
    out.writeUShort(material_);
    out.writeByte(headerByte_);
    out.writeUInt(static_cast<uint32_t>(sequences_.size()));
    for (const SpriteSequence& sequence : sequences_)
        writeSequence(out, sequence);

    // The records go out twice: the picture blocks that follow them fix the
    // offsets, and the records keep their size the second time.
    const int32_t records = out.tell();
    writeAnimationRecords(out);
    for (const RefPtr<SpriteAnimation>& animation : animations_) {
        // The offset is the position in the whole stream. If the records start at 100 and take 60
        // bytes, the first block is at 160, and after 500 bytes of pictures the second is at 660.
        // The first pass wrote whatever offsets the animations held before.
        animation->setImageOffset(static_cast<uint32_t>(out.tell()));
        animation->writeImages(out);
    }
    const int32_t end = out.tell();
    // Needs a stream that can seek. Going back to the end afterwards lets the caller write on
    // behind the sprite and not over its pictures.
    out.seek(records);
    writeAnimationRecords(out);
    out.seek(end);
    return !out.failed();
}

} // namespace halcyx
