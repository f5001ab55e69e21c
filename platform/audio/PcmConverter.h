#pragma once
// Internal to the sound and movie layers, never included by engine code.
extern "C" {
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <cstdint>
#include <vector>

namespace platform {

// Turns decoded sound frames of any format into interleaved 16-bit PCM at one
// rate and channel count, following the frames' format as it comes.
class PcmConverter {
public:
    // Output rate and channels (1 or 2).
    PcmConverter(int32_t outputRate, int32_t outputChannels);
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;
    ~PcmConverter();

    // Appends the converted frame to `out`; null drains what the converter holds back.
    void convert(const AVFrame* frame, std::vector<int16_t>& out);
    // Forgets what it holds back (after a seek).
    void reset();

private:
    bool prepare(const AVFrame& frame);

    int32_t outRate_;
    int32_t outChannels_;
    SwrContext* resampler_ = nullptr;
    int inFormat_ = -1;
    int inRate_ = 0;
    AVChannelLayout inLayout_{};
    bool duplicateMono_ = false;
};

} // namespace platform
