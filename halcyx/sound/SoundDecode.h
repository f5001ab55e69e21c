#pragma once
// A sound file decoded to PCM in memory, as the bytes of a 16-bit PCM WAV file.
#include <cstdint>
#include <optional>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {

// Reads the file through the file manager: a PCM WAV file comes back as it
// is, an ADPCM WAV or compressed (mp3) file decoded; nothing for any other
// file, or one that does not open or reads short.
std::optional<std::vector<uint8_t>> decodeSoundFile(const WideString& path);

} // namespace halcyx
