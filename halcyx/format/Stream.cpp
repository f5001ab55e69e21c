/*
 * Holds a shared file together with the error bits and formatting fields that go with it. Copies
 * share the file but carry their own state, so a failure recorded in one does not show in the
 * other. Each move refuses a null file, drops the look-ahead, then turns a -1 from the file into
 * Fail. A successful move clears no bit; attach starts again from a clean state.
 */
#include "halcyx/format/Stream.h"

namespace halcyx {

Stream::Stream() = default;

Stream::Stream(const Stream& other)
    : file_(other.file_),
      state_(other.state_),
      flags_(other.flags_),
      precision_(other.precision_),
      fill_(other.fill_),
      width_(other.width_)
{
}

Stream& Stream::operator=(const Stream& other)
{
    file_ = other.file_;
    state_ = other.state_;
    flags_ = other.flags_;
    precision_ = other.precision_;
    fill_ = other.fill_;
    width_ = other.width_;
    return *this;
}

Stream::~Stream()
{
    state_ = Bad;
    file_.reset();
}

void Stream::resetFormatting()
{
    flags_ = 0;
    precision_ = 6;
    fill_ = ' ';
    width_ = 0;
}

void Stream::attach(File* file, bool addReference)
{
    if (addReference)
        file_.reset(file);
    else
        file_ = RefPtr<File>::adopt(file);
    resetFormatting();
    // A null file is accepted and leaves the stream Bad, as after default construction.
    state_ = file ? 0 : Bad;
}

Stream& Stream::seek(int32_t position)
{
    if (!file_) {
        addState(Fail);
        return *this;
    }
    file_->clearLookAhead();
    if (file_->seek(position) == -1)
        addState(Fail);
    return *this;
}

Stream& Stream::skip(int32_t offset)
{
    if (!file_) {
        addState(Fail);
        return *this;
    }
    file_->clearLookAhead();
    if (file_->seekRelative(offset) == -1)
        addState(Fail);
    return *this;
}

Stream& Stream::seekFromEnd(int32_t offset)
{
    if (!file_) {
        addState(Fail);
        return *this;
    }
    file_->clearLookAhead();
    if (file_->seekFromEnd(offset) == -1)
        addState(Fail);
    return *this;
}

int32_t Stream::tell()
{
    if (!file_) {
        addState(Fail);
        return -1;
    }
    file_->clearLookAhead();
    // Moving by 0 leaves the file where it is and yields its position.
    int32_t position = file_->seekRelative(0);
    if (position == -1)
        addState(Fail);
    return position;
}

} // namespace halcyx
