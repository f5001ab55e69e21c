#pragma once
// The common part of the binary and text streams: the attached file, the
// error state and the formatting fields.
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class Stream {
public:
    // State bits.
    static constexpr uint32_t End = 1;
    static constexpr uint32_t Fail = 2;
    static constexpr uint32_t Bad = 4;
    // Format flags used by the streams themselves.
    static constexpr uint32_t SkipWhitespace = 0x1;
    static constexpr uint32_t UnitBuffered = 0x2000;

    // No file: state Bad.
    Stream();
    // Shares the other's file and copies its state and formatting fields.
    Stream(const Stream& other);
    Stream& operator=(const Stream& other);
    // State Bad, then the file is released.
    virtual ~Stream();

    // Releases the previous file, then takes the new one (retained when addReference
    // is set, else the caller's reference is taken over); resets state and formatting.
    void attach(File* file, bool addReference);
    // The attached file (may be null).
    File* file() const { return file_.get(); }

    // The state bits.
    uint32_t state() const { return state_; }
    // Adds state bits.
    void addState(uint32_t bits) { state_ |= bits; }
    // True while no state bit is set.
    bool good() const { return state_ == 0; }
    // True when the fail or bad bit is set.
    bool failed() const { return (state_ & (Fail | Bad)) != 0; }
    // True when the end bit is set.
    bool atEnd() const { return (state_ & End) != 0; }

    // Formatting fields.
    uint32_t flags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    int32_t precision() const { return precision_; }
    void setPrecision(int32_t precision) { precision_ = precision; }
    char fill() const { return fill_; }
    void setFill(char fill) { fill_ = fill; }
    int32_t width() const { return width_; }
    void setWidth(int32_t width) { width_ = width; }

    // Moves the file to a position; a failure adds Fail.
    Stream& seek(int32_t position);
    // Moves the file by an offset; a failure adds Fail.
    Stream& skip(int32_t offset);
    // Moves the file to length + offset; a failure adds Fail.
    Stream& seekFromEnd(int32_t offset);
    // The file's position (the look-ahead dropped), or -1 with Fail added.
    int32_t tell();

private:
    void resetFormatting();

    RefPtr<File> file_;
    uint32_t state_ = Bad;
    uint32_t flags_ = 0;
    int32_t precision_ = 6;
    char fill_ = ' ';
    int32_t width_ = 0;
};

} // namespace halcyx
