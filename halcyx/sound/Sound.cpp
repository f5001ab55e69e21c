/*
 * Reads a sound file whole and decodes it only when a sample first asks for PCM. load keeps the
 * raw bytes and classifies them; pcm() reads those same bytes later, so they must outlive loading.
 * clear restores the empty state except for path_, and load uses it both as its first step and to
 * undo a partial read.
 */
#include "halcyx/sound/Sound.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "platform/audio/MediaSource.h"

namespace halcyx {

void Sound::clear()
{
    // Swapping with a temporary gives the memory back; vector::clear would keep the capacity.
    std::vector<uint8_t>().swap(bytes_);
    hasData_ = false;
    isPcmWav_ = false;
    stereo_ = false;
    size_ = 0;
    extension_ = WideString();
    pcm_.reset();
    decodeTried_ = false;
}

bool Sound::load(const WideString& path)
{
    clear();
    RefPtr<File> file = fileManager.open(path, openRead);
    if (!file)
        return false;
    const int32_t length = file->length();
    WideString fileExtension;
    splitPath(path, nullptr, nullptr, &fileExtension);
    extension_ = WideString(".") + fileExtension;
    if (length < 0) {
        clear();
        return false;
    }
    bytes_.resize(static_cast<size_t>(length));
    int32_t done = 0;
    // A read may return fewer bytes than asked, so the loop continues from done; 0 or an error
    // ends it.
    while (done < length) {
        const int32_t got = file->read(bytes_.data() + done, length - done);
        if (got <= 0)
            break;
        done += got;
    }
    file.reset();
    if (done != length) {
        clear();
        return false;
    }
    hasData_ = true;
    size_ = length;
    const platform::AudioFileInfo info = platform::inspectAudioFile(bytes_.data(), bytes_.size());
    isPcmWav_ = info.kind == platform::AudioFileKind::pcmWav;
    // Only a WAV header tells the channel count here; compressed files count as mono.
    const bool wav = info.kind == platform::AudioFileKind::pcmWav || info.kind == platform::AudioFileKind::adpcmWav;
    stereo_ = wav && info.channels == 2;
    path_ = path;
    return true;
}

std::shared_ptr<const platform::PcmBuffer> Sound::pcm() const
{
    if (!decodeTried_ && hasData_) {
        // Set before decoding so that data which fails to decode is not tried again on later
        // calls.
        decodeTried_ = true;
        platform::MemoryMediaSource source(bytes_.data(), bytes_.size());
        pcm_ = platform::decodeAudio(source);
    }
    return pcm_;
}

const uint8_t* Sound::data() const
{
    // An empty vector may return a null pointer, which callers would take for "nothing loaded".
    static const uint8_t emptyData = 0;
    if (!hasData_)
        return nullptr;
    return bytes_.empty() ? &emptyData : bytes_.data();
}

uint32_t Sound::memorySize() const
{
    return static_cast<uint32_t>(size_);
}

} // namespace halcyx
