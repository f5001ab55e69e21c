/*
 * Converts sound frames with a libswresample context built on demand. convert calls prepare, which
 * keeps the context while sample format, rate and channel layout stay the same and rebuilds it
 * when one changes. The output is appended to the caller's vector, which is grown to an upper
 * bound first and cut back to what was really made.
 */
#include "platform/audio/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace platform {

PcmConverter::PcmConverter(int32_t outputRate, int32_t outputChannels)
    : outRate_(outputRate), outChannels_(outputChannels)
{
}

PcmConverter::~PcmConverter()
{
    swr_free(&resampler_);
    av_channel_layout_uninit(&inLayout_);
}

void PcmConverter::reset()
{
    // prepare also tests this pointer, so the next frame builds a new context even in an unchanged
    // format; a drain before that does nothing.
    swr_free(&resampler_);
}

bool PcmConverter::prepare(const AVFrame& frame)
{
    AVChannelLayout layout{};
    if (frame.ch_layout.nb_channels <= 0)
        return false;
    // A frame that gives only a channel count gets the default layout for it, such as stereo for
    // 2.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &frame.ch_layout) < 0)
        return false;
    if (resampler_ && frame.format == inFormat_ && frame.sample_rate == inRate_ &&
        av_channel_layout_compare(&layout, &inLayout_) == 0) {
        av_channel_layout_uninit(&layout);
        return true;
    }
    swr_free(&resampler_);
    av_channel_layout_uninit(&inLayout_);
    // The struct copy hands over any channel map the layout owns, so the local one must not be
    // uninitialised after this.
    inLayout_ = layout;
    inFormat_ = frame.format;
    inRate_ = frame.sample_rate;
    if (inRate_ <= 0)
        return false;
    // Mono into stereo is copied to both sides at full level (the resampler
    // would lower it by 3 dB), as mono voices are mixed.
    duplicateMono_ = outChannels_ == 2 && inLayout_.nb_channels == 1;
    AVChannelLayout target{};
    av_channel_layout_default(&target, duplicateMono_ ? 1 : outChannels_);
    const int made = swr_alloc_set_opts2(&resampler_, &target, AV_SAMPLE_FMT_S16, outRate_, &inLayout_,
                                         static_cast<AVSampleFormat>(inFormat_), inRate_, 0, nullptr);
    av_channel_layout_uninit(&target);
    if (made < 0)
        return false;
    if (swr_init(resampler_) < 0) {
        swr_free(&resampler_);
        return false;
    }
    return true;
}

void PcmConverter::convert(const AVFrame* frame, std::vector<int16_t>& out)
{
    if (frame ? !prepare(*frame) : !resampler_)
        return;
    const int inSamples = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(resampler_, inSamples);
    if (room <= 0)
        return;
    const size_t start = out.size();
    // The room counts samples per channel. Duplicated mono fills only the first half of it, which
    // leaves space for the spreading below.
    out.resize(start + static_cast<size_t>(room) * outChannels_);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + start);
    const int made =
        std::max(0,
                 swr_convert(resampler_, &target, room,
                             frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples));
    if (duplicateMono_) {
        // Spread the mono samples, last first, over both sides.
        int16_t* samples = out.data() + start;
        // Going backwards never overwrites a sample still to be read: with made = 3, sample 2 goes
        // to slots 4 and 5, sample 1 to 2 and 3, sample 0 to 0 and 1.
        for (int i = made - 1; i >= 0; --i)
            samples[i * 2] = samples[i * 2 + 1] = samples[i];
    }
    out.resize(start + static_cast<size_t>(made) * outChannels_);
}

} // namespace platform
