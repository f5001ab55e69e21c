#pragma once
// A whole sound file held in memory, as loaded by the sound cache, and the
// PCM a sample plays of it (decoded once, on the first play).
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "platform/audio/AudioFile.h"

namespace halcyx {

class Sound : public Object {
public:
    // An empty sound (no data).
    Sound() = default;

    // Reads the whole file through the file manager; false (and empty) when
    // it does not open or reads short.
    bool load(const WideString& path);
    // Frees the data; not a PCM WAV, mono, size 0, no extension.
    void clear();

    // The file's bytes (null when no file is loaded; a zero-length file has data of size 0).
    const uint8_t* data() const;
    // True once a file has been loaded, even an empty one.
    bool hasData() const { return hasData_; }
    // Byte count of the data.
    int32_t size() const { return size_; }
    // The file name it was loaded from.
    const WideString& path() const { return path_; }
    // "." followed by the file's extension (".wav", ".mp3").
    const WideString& extension() const { return extension_; }
    // The file is a WAV file of plain PCM.
    bool isPcmWav() const { return isPcmWav_; }
    // The file is a two-channel WAV file.
    bool isStereo() const { return stereo_; }

    // The sound decoded to 16-bit PCM (null when the data does not decode);
    // decoded on the first call and kept.
    std::shared_ptr<const platform::PcmBuffer> pcm() const;

    // The byte count of the data, counted against the sound cache's budget.
    uint32_t memorySize() const override;

protected:
    ~Sound() override = default;

private:
    std::vector<uint8_t> bytes_;
    bool hasData_ = false;
    WideString path_;
    bool isPcmWav_ = false;
    bool stereo_ = false;
    int32_t size_ = 0;
    WideString extension_;
    mutable std::shared_ptr<const platform::PcmBuffer> pcm_;
    mutable bool decodeTried_ = false;
};

} // namespace halcyx
