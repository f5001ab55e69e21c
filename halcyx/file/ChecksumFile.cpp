#include "halcyx/file/ChecksumFile.h"

namespace halcyx {

ChecksumFile::ChecksumFile(uint32_t seed)
{
    reset(seed);
}

void ChecksumFile::reset(uint32_t seed)
{
    s0_ = static_cast<uint8_t>(seed);
    s1_ = static_cast<uint8_t>(seed >> 8);
    s2_ = static_cast<uint8_t>(seed >> 16);
    s3_ = static_cast<uint8_t>(seed >> 24);
}

uint32_t ChecksumFile::value() const
{
    return uint32_t(s0_) | uint32_t(s1_) << 8 | uint32_t(s2_) << 16 | uint32_t(s3_) << 24;
}

WideString ChecksumFile::className() const
{
    return WideString("ChecksumFile");
}

int32_t ChecksumFile::seek(int32_t)
{
    return -1;
}

int32_t ChecksumFile::read(void*, int32_t)
{
    return -1;
}

int32_t ChecksumFile::write(const void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    // The sums run in locals: the bytes may alias the members, so summing
    // into them would store and reload each one at every byte.
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t s0 = s0_;
    uint32_t s1 = s1_;
    uint32_t s2 = s2_;
    uint32_t s3 = s3_;
    for (int32_t i = 0; i < n; ++i) {
        s0 += bytes[i];
        s1 += s0;
        s2 += s1;
        s3 += s2;
    }
    s0_ = static_cast<uint8_t>(s0);
    s1_ = static_cast<uint8_t>(s1);
    s2_ = static_cast<uint8_t>(s2);
    s3_ = static_cast<uint8_t>(s3);
    byteCount_ = addPositions(byteCount_, n);
    return n;
}

int32_t ChecksumFile::length()
{
    return byteCount_;
}

int32_t ChecksumFile::tell()
{
    return byteCount_;
}

} // namespace halcyx
