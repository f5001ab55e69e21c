#pragma once
// An actor's list of applied attribute changes, as the character record
// carries it in its "<cdelta>" block. Until the change records themselves
// are modelled, the list keeps the block's body as bytes: reading takes them
// in, writing gives them back unchanged.
#include <cstdint>
#include <utility>
#include <vector>

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class AttributeChanges {
public:
    // The block's tag and the version written.
    static constexpr const char* Tag = "<cdelta>";
    static constexpr int32_t Version = 1;
    // Longest body a reader accepts.
    static constexpr uint32_t MaxBodyLength = 16000000;

    // An empty list.
    AttributeChanges() = default;

    // Writes the list as a "<cdelta>" block; true when the stream is good.
    bool writeDelta(halcyx::BOStream& out) const;
    // Empties the list, then reads a "<cdelta>" block; false (the list left empty) on another tag or a failed stream.
    bool readDelta(halcyx::BIStream& in);

    // The body bytes kept.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Replaces the body bytes.
    void setBytes(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }
    // True when the list holds nothing.
    bool isEmpty() const { return bytes_.empty(); }

    friend bool operator==(const AttributeChanges& a, const AttributeChanges& b) { return a.bytes_ == b.bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace kyv
