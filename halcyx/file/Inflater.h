#pragma once
// One zlib inflate stream, shared by the decompressing files: it keeps the
// stream state, counts the bytes it has produced and remembers when the
// compressed stream has ended, so nothing after the end is ever decoded.
#include <cstdint>
#include <functional>
#include <memory>

struct z_stream_s;

namespace halcyx {

class Inflater {
public:
    // Supplies more input through setInput; returns the bytes supplied (0: none left).
    using Refill = std::function<int32_t()>;

    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Starts inflating (15 window bits: zlib header; -15: raw deflate data); false on failure.
    bool start(int windowBits);
    // Ends the inflater and frees its state.
    void end();
    // True between a successful start and end.
    bool active() const { return stream_ != nullptr; }
    // Back to the start of a stream: state, totals and end mark cleared, input dropped.
    void reset();

    // Points the inflater at the next input bytes.
    void setInput(const uint8_t* data, uint32_t size);
    // Drops the unread input.
    void clearInput();
    // Input bytes not yet consumed.
    uint32_t inputLeft() const;
    // Bytes produced since the start or the last reset.
    int32_t totalOut() const { return totalOut_; }
    // True once the compressed stream has ended.
    bool ended() const { return ended_; }

    // Decompresses up to n bytes into out, refilling the input as needed; returns
    // the count, or -1 on a data error. With drainToEnd it goes on past a full
    // output area until the stream's end marker and trailer are consumed.
    int32_t read(uint8_t* out, int32_t n, bool drainToEnd, const Refill& refill);

private:
    struct StreamDeleter {
        void operator()(z_stream_s* stream) const;
    };
    std::unique_ptr<z_stream_s, StreamDeleter> stream_;
    int32_t totalOut_ = 0;
    bool ended_ = false;
};

} // namespace halcyx
