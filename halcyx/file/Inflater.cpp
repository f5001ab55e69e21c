#include "halcyx/file/Inflater.h"

#include <zlib.h>

namespace halcyx {

namespace {
// The version of the zlib headers the stream state is declared against.
constexpr const char* kZlibVersion = ZLIB_VERSION;
} // namespace

void Inflater::StreamDeleter::operator()(z_stream_s* stream) const
{
    delete stream;
}

Inflater::Inflater() = default;

Inflater::~Inflater()
{
    end();
}

bool Inflater::start(int windowBits)
{
    end();
    stream_.reset(new z_stream{});
    if (inflateInit2_(stream_.get(), windowBits, kZlibVersion, static_cast<int>(sizeof(z_stream))) != Z_OK) {
        stream_.reset();
        return false;
    }
    totalOut_ = 0;
    ended_ = false;
    return true;
}

void Inflater::end()
{
    if (stream_)
        inflateEnd(stream_.get());
    stream_.reset();
    totalOut_ = 0;
    ended_ = false;
}

void Inflater::reset()
{
    if (!stream_)
        return;
    inflateReset(stream_.get());
    clearInput();
    totalOut_ = 0;
    ended_ = false;
}

void Inflater::setInput(const uint8_t* data, uint32_t size)
{
    stream_->next_in = const_cast<Bytef*>(data);
    stream_->avail_in = size;
}

void Inflater::clearInput()
{
    if (!stream_)
        return;
    stream_->next_in = nullptr;
    stream_->avail_in = 0;
}

uint32_t Inflater::inputLeft() const
{
    return stream_ ? stream_->avail_in : 0;
}

int32_t Inflater::read(uint8_t* out, int32_t n, bool drainToEnd, const Refill& refill)
{
    if (!stream_ || n < 0)
        return -1;
    // Once the stream has ended, whatever follows it in the source is not ours.
    if (ended_)
        return 0;
    z_stream& s = *stream_;
    Bytef spare = 0; // zlib wants an output pointer even for no room
    s.next_out = n > 0 ? out : &spare;
    s.avail_out = static_cast<uInt>(n);
    bool damaged = false;
    while (s.avail_out > 0 || drainToEnd) {
        if (s.avail_in == 0 && refill() <= 0)
            break;
        int result = inflate(&s, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended_ = true;
            break;
        }
        if (result == Z_DATA_ERROR) {
            damaged = true;
            break;
        }
        // Any other result (a buffer error: no progress possible, a preset
        // dictionary, ...) ends this read with what it produced.
        if (result != Z_OK)
            break;
    }
    int32_t produced = n - static_cast<int32_t>(s.avail_out);
    totalOut_ += produced;
    s.next_out = nullptr;
    s.avail_out = 0;
    return damaged ? -1 : produced;
}

} // namespace halcyx
