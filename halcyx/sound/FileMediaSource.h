#pragma once
// The engine's files as the byte source of the sound and movie decoders: the
// decoders read through a File that the file manager opened, never a path.
#include <cstdint>

#include "halcyx/file/File.h"
#include "platform/audio/MediaSource.h"

namespace halcyx {

class FileMediaSource final : public platform::MediaSource {
public:
    // Reads the file from its start (one reference held).
    explicit FileMediaSource(RefPtr<File> file);

    // Reads up to n bytes; the count, 0 at the end, -1 on error.
    int32_t read(void* buffer, int32_t n) override;
    // Moves to an absolute position; false outside the file's 32-bit range or when the file refuses.
    bool seek(int64_t position) override;
    // The file's length as it was when the source was made (-1 when unknown).
    int64_t size() const override;

private:
    RefPtr<File> file_;
    int64_t size_;
};

} // namespace halcyx
