#pragma once
// How the generators' files reach the data folder: bytes, text or a ZAR
// picture written to a new file (its folders made on the way), a sound as a 16-bit PCM WAV file, and
// a movie painted frame by frame and encoded with the engine's movie writer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/RefCount.h"
#include "platform/audio/AudioFile.h"
#include "platform/movie/MovieWriter.h"

namespace kyvcontent {

// A new file for writing, the folders above it made first; null on failure.
halcyx::RefPtr<halcyx::File> createFile(const std::filesystem::path& path);
// Writes the bytes as the file, making the folders above it; false on failure.
bool writeFile(const std::filesystem::path& path, const void* data, size_t size);
// Writes the text as the file, making the folders above it; false on failure.
bool writeFile(const std::filesystem::path& path, const std::string& text);
// Writes the picture as a ZAR image file; false on failure.
bool writeZar(const std::filesystem::path& path, halcyx::Image32& picture);

// Writes the sound as a WAV file; false on failure.
bool writeWav(const std::filesystem::path& path, const platform::PcmBuffer& pcm);
// The mono samples of a wave (a value from -1 to 1 at a time and sample number) over the seconds at the
// rate, faded in over 20 samples and out over 60.
platform::PcmBuffer synthesiseWave(double seconds, int32_t rate,
                                   const std::function<double(double t, int32_t i)>& wave);
// A small deterministic noise source in [-1, 1], so every build writes the same bytes.
double soundNoise(uint32_t n);
// A mono clip of a rate and length from a sample function (-1..1, clamped), faded in and out over the
// given samples at its ends.
platform::PcmBuffer monoClip(int32_t rate, int32_t frames, const std::function<double(int32_t i)>& sample,
                             int32_t fadeIn = 40, int32_t fadeOut = 200);

// Fills the pixels (0x00RRGGBB, width x height) of a movie frame.
using PaintFrame = std::function<void(int32_t frame, std::vector<uint32_t>& pixels)>;
// The mono soundtrack's sample at a sample number.
using SoundSample = std::function<int16_t(int32_t i)>;

// Encodes the frames with their share of a mono soundtrack (sample rate over
// frame rate samples each) and writes the movie; "" on success, else what failed.
std::string writeMovie(const std::filesystem::path& path, platform::MovieWriterSettings settings, int32_t frames,
                       const PaintFrame& paint, const SoundSample& sample);

} // namespace kyvcontent
