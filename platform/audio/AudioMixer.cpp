/*
 * Mixes voices (sounds held in memory) and streams (files decoded ahead, or frames fed by the
 * caller) into 16-bit stereo. The main loop changes settings and calls pollNotifications, which
 * refills the streams' rings and runs end handlers. The audio side calls mix, which sums what is
 * playing block by block and does no decoding. lock_ guards what both sides touch, while decoders,
 * generations and handlers stay with the main loop. A sound that runs out is only flagged during
 * mixing, and its handler runs at the next pollNotifications, so that call has to come regularly.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioStreamDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr size_t kFileStreamFrames = 65536;                                            // about 1.5 s ahead
constexpr size_t kFeedStreamFrames = 4 * static_cast<size_t>(AudioMixer::kOutputRate); // 4 s
constexpr int32_t kDecodeFrames = 8192;
constexpr float kFarAway = std::numeric_limits<float>::max();

// Clamps before rounding, so the result fits an int16_t: 40000.0 gives 32767, and 32766.6 still
// rounds to 32767. The first test is negated because comparing a NaN gives false.
int16_t toSample(float v)
{
    if (!(v > -32768.0f))
        return -32768; // also a NaN
    if (v >= 32767.0f)
        return 32767;
    return static_cast<int16_t>(std::lrint(v));
}

} // namespace

// A playback slot for one sound in memory. Whatever makes an earlier end notice untrue, such as a
// start, a stop, a new sound or a release, has to raise generation.
struct AudioMixer::Voice {
    // Shared with mixing: changed under the lock.
    bool allocated = false;
    VoiceKind kind = VoiceKind::flat;
    std::shared_ptr<const PcmBuffer> sound; // replaced and dropped only on the main loop
    PlayStatus status = PlayStatus::done;
    int32_t volume = 100;
    int32_t pan = 64;
    int32_t rate = 0;
    int32_t loopCount = 1;
    int32_t loopsLeft = 1; // passes still to play, counting the current one; 0 endless
    uint64_t cursor = 0;   // frame position in the sound, 32.32 fixed point
    AudioVector position{};
    float minDistance = 1;
    float maxDistance = kFarAway;
    bool endPending = false;
    // Taken from one counter shared by voices and streams, so that their ends can be sorted
    // together.
    uint64_t endOrder = 0;
    // Main loop only.
    uint32_t generation = 0; // changes whenever a held notice would no longer be true
    std::function<void(VoiceId)> endHandler;
};

// A stereo ring that the main loop fills and mixing drains. The write position is not stored but
// worked out as (readAt + count) % capacity, so count alone tells a full ring from an empty one.
struct AudioMixer::Stream {
    // Shared with mixing: changed under the lock.
    bool allocated = false;
    bool feed = false;
    PlayStatus status = PlayStatus::done;
    int32_t volume = 100;
    std::vector<int16_t> ring; // stereo frames decoded ahead
    size_t capacity = 0;       // in frames
    size_t readAt = 0;
    size_t count = 0;
    bool sourceFinished = false; // the last frame of the last pass is in the ring
    int64_t baseFrame = 0;       // where in the file the heard frames were counted from
    int64_t consumed = 0;        // frames heard since then
    int64_t lengthFrames = 0;    // length of the file once a pass has reached its end
    bool endPending = false;
    uint64_t endOrder = 0;
    // Main loop only.
    std::unique_ptr<AudioStreamDecoder> decoder;
    int32_t loopCount = 1;
    int32_t passesLeft = 1;
    // The file frame where the current pass began and the frames decoded since. Their sum at the
    // end of a pass is the file's length, also after a seek into the middle.
    int64_t passStart = 0;
    int64_t passProduced = 0;
    uint32_t generation = 0;
    std::function<void(StreamId)> endHandler;
};

// The slot tables get their full size at once, and a slot's index serves as its id.
AudioMixer::AudioMixer()
    : voices_(kMaxVoices),
      streams_(kMaxStreams),
      accumulator_(static_cast<size_t>(kBlockFrames) * kOutputChannels),
      decodeArea_(static_cast<size_t>(kDecodeFrames) * kOutputChannels)
{
}

// Defined here because Voice and Stream are complete types only in this source file.
AudioMixer::~AudioMixer() = default;

// --- master volume and provider ---------------------------------------------

void AudioMixer::setMasterVolume(int32_t volume)
{
    std::lock_guard guard(lock_);
    masterVolume_ = std::clamp(volume, 0, 100);
}

int32_t AudioMixer::masterVolume() const
{
    std::lock_guard guard(lock_);
    return masterVolume_;
}

int32_t AudioMixer::providerCount() const
{
    return 1;
}

std::string AudioMixer::providerName(int32_t index) const
{
    return index == 0 ? kPositionalProviderName : "";
}

bool AudioMixer::openProvider(int32_t index)
{
    if (index != 0)
        return false;
    providerOpen_ = true;
    return true;
}

void AudioMixer::closeProvider()
{
    // Positional voices go with the provider, while flat voices and streams play on.
    for (int32_t i = 0; i < kMaxVoices; ++i)
        if (voices_[i].allocated && voices_[i].kind == VoiceKind::positional)
            releaseVoice(i);
    providerOpen_ = false;
}

bool AudioMixer::isProviderOpen() const
{
    return providerOpen_;
}

void AudioMixer::setListener(const AudioListener& listener)
{
    std::lock_guard guard(lock_);
    listener_ = listener;
}

AudioListener AudioMixer::listener() const
{
    std::lock_guard guard(lock_);
    return listener_;
}

// --- voices -------------------------------------------------------------------

AudioMixer::Voice* AudioMixer::voiceAt(VoiceId voice)
{
    // An id out of range or of a free slot gives null, which turns the setters into no-ops and
    // makes voiceStatus report done. Ids are plain slot numbers and are handed out again after a
    // release.
    if (voice < 0 || voice >= kMaxVoices || !voices_[voice].allocated)
        return nullptr;
    return &voices_[voice];
}

const AudioMixer::Voice* AudioMixer::voiceAt(VoiceId voice) const
{
    return const_cast<AudioMixer*>(this)->voiceAt(voice);
}

// Under the lock: back to a fresh voice's settings, keeping kind and handler.
void AudioMixer::clearVoice(Voice& v)
{
    // The sound is not touched here, because callers move it out themselves to free it after the
    // lock. Raising generation voids a notice that pollNotifications has already collected.
    v.status = PlayStatus::done;
    v.volume = 100;
    v.pan = 64;
    v.rate = 0;
    v.loopCount = v.loopsLeft = 1;
    v.cursor = 0;
    v.position = AudioVector{};
    v.minDistance = 1;
    v.maxDistance = kFarAway;
    v.endPending = false;
    ++v.generation;
}

VoiceId AudioMixer::allocateVoice(VoiceKind kind)
{
    if (kind == VoiceKind::positional && !providerOpen_)
        return -1;
    // The scan needs no lock, since mixing only reads allocated. Changing the slot does need it,
    // so that mixing does not meet a half-cleared voice.
    for (int32_t i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.allocated)
            continue;
        std::lock_guard guard(lock_);
        clearVoice(v);
        v.kind = kind;
        v.allocated = true;
        return i;
    }
    return -1;
}

void AudioMixer::releaseVoice(VoiceId voice)
{
    Voice* v = voiceAt(voice);
    if (!v)
        return;
    // These outlive the inner block, so the samples and whatever the handler holds are freed after
    // the lock is let go and the audio thread does not wait for it.
    std::shared_ptr<const PcmBuffer> dropped;
    std::function<void(VoiceId)> handler;
    {
        std::lock_guard guard(lock_);
        clearVoice(*v);
        v->allocated = false;
        dropped = std::move(v->sound);
        handler = std::move(v->endHandler);
    }
}

void AudioMixer::resetVoice(VoiceId voice)
{
    Voice* v = voiceAt(voice);
    if (!v)
        return;
    std::shared_ptr<const PcmBuffer> dropped;
    std::lock_guard guard(lock_);
    clearVoice(*v);
    dropped.swap(v->sound); // freed after the lock is let go (declared before the guard)
}

bool AudioMixer::setVoiceSound(VoiceId voice, std::shared_ptr<const PcmBuffer> sound)
{
    Voice* v = voiceAt(voice);
    // Only mono and stereo pass, because mixVoice knows just these two layouts. A refused sound
    // leaves the voice as it was.
    if (!v || !sound || sound->sampleRate <= 0 || (sound->channels != 1 && sound->channels != 2))
        return false;
    std::lock_guard guard(lock_);
    v->status = PlayStatus::done;
    v->endPending = false;
    v->cursor = 0;
    // The rate follows the new sound, so setVoiceRate has to come after this call to have an
    // effect. Volume, pan and loop count are kept.
    v->rate = std::min(sound->sampleRate, kMaxRate);
    v->sound.swap(sound); // the old sound goes with the argument, after the lock
    ++v->generation;
    return true;
}

void AudioMixer::startVoice(VoiceId voice)
{
    Voice* v = voiceAt(voice);
    // Reading sound without the lock is fine here, as only the main loop replaces it.
    if (!v || !v->sound)
        return;
    std::lock_guard guard(lock_);
    // A voice that is already playing starts over from its first frame with the full number of
    // passes.
    v->cursor = 0;
    v->loopsLeft = v->loopCount;
    v->status = PlayStatus::playing;
    v->endPending = false;
    ++v->generation;
}

void AudioMixer::stopVoice(VoiceId voice)
{
    Voice* v = voiceAt(voice);
    if (!v)
        return;
    std::lock_guard guard(lock_);
    // Stopping gives no end notice: a pending one is dropped here, and the raised generation voids
    // one already collected. Handlers run only for sounds that ran out by themselves.
    v->status = PlayStatus::done;
    v->endPending = false;
    ++v->generation;
}

void AudioMixer::setVoiceVolume(VoiceId voice, int32_t volume)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        v->volume = std::clamp(volume, 0, 100);
    }
}

void AudioMixer::setVoicePan(VoiceId voice, int32_t pan)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        v->pan = std::clamp(pan, 0, 128);
    }
}

void AudioMixer::setVoiceRate(VoiceId voice, int32_t framesPerSecond)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        // A rate of at least 1 keeps the step in mixVoice above zero, so the cursor moves on.
        v->rate = std::clamp(framesPerSecond, 1, kMaxRate);
    }
}

void AudioMixer::setVoiceLoopCount(VoiceId voice, int32_t count)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        // Also applies to a voice in play, whose current pass becomes the first of the new count.
        // Negative counts turn into 0, which is endless.
        v->loopCount = v->loopsLeft = std::max(count, 0);
    }
}

void AudioMixer::setVoicePosition(VoiceId voice, const AudioVector& position)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        v->position = position;
    }
}

void AudioMixer::setVoiceDistances(VoiceId voice, float minDistance, float maxDistance)
{
    if (Voice* v = voiceAt(voice)) {
        std::lock_guard guard(lock_);
        v->minDistance = minDistance;
        v->maxDistance = maxDistance;
    }
}

PlayStatus AudioMixer::voiceStatus(VoiceId voice) const
{
    const Voice* v = voiceAt(voice);
    if (!v)
        return PlayStatus::done;
    std::lock_guard guard(lock_);
    return v->status;
}

void AudioMixer::setVoiceEndHandler(VoiceId voice, std::function<void(VoiceId)> handler)
{
    if (Voice* v = voiceAt(voice))
        v->endHandler = std::move(handler);
}

// --- streams ------------------------------------------------------------------

AudioMixer::Stream* AudioMixer::streamAt(StreamId stream)
{
    if (stream < 0 || stream >= kMaxStreams || !streams_[stream].allocated)
        return nullptr;
    return &streams_[stream];
}

const AudioMixer::Stream* AudioMixer::streamAt(StreamId stream) const
{
    return const_cast<AudioMixer*>(this)->streamAt(stream);
}

AudioMixer::Stream* AudioMixer::freeStream()
{
    auto slot = std::find_if(streams_.begin(), streams_.end(), [](const Stream& s) { return !s.allocated; });
    return slot == streams_.end() ? nullptr : &*slot;
}

// A free slot becomes a stream, stopped at volume 100 with an empty ring of
// `capacity` frames: a file stream with a decoder, a feed stream without.
StreamId AudioMixer::claimStream(Stream& s, std::unique_ptr<AudioStreamDecoder> decoder, size_t capacity)
{
    // Allocated before the lock is taken, so the audio thread does not wait for it.
    std::vector<int16_t> ring(capacity * kOutputChannels);
    const bool feed = !decoder;
    s.decoder = std::move(decoder);
    s.loopCount = s.passesLeft = 1;
    s.passStart = s.passProduced = 0;
    ++s.generation;
    std::lock_guard guard(lock_);
    s.ring.swap(ring); // the slot's old (empty) ring goes with `ring`, after the lock
    s.capacity = capacity;
    s.feed = feed;
    s.status = PlayStatus::done;
    s.volume = 100;
    s.readAt = s.count = 0;
    s.sourceFinished = false;
    s.baseFrame = s.consumed = s.lengthFrames = 0;
    s.endPending = false;
    // Set under the same lock as the other shared fields, so mixing sees either a free slot or a
    // complete stream.
    s.allocated = true;
    return static_cast<StreamId>(&s - streams_.data());
}

StreamId AudioMixer::openStream(std::unique_ptr<MediaSource> source)
{
    Stream* slot = freeStream();
    if (!slot)
        return -1;
    // The decoder is asked for the output's own rate and channels because mixStream adds ring
    // frames one to one, without resampling.
    auto decoder = AudioStreamDecoder::open(std::move(source), kOutputRate, kOutputChannels);
    if (!decoder)
        return -1;
    return claimStream(*slot, std::move(decoder), kFileStreamFrames);
}

StreamId AudioMixer::openFeedStream()
{
    Stream* slot = freeStream();
    return slot ? claimStream(*slot, nullptr, kFeedStreamFrames) : -1;
}

int32_t AudioMixer::feedStream(StreamId stream, const int16_t* frames, int32_t count)
{
    Stream* s = streamAt(stream);
    if (!s || !s->feed || !frames || count <= 0)
        return 0;
    std::lock_guard guard(lock_);
    // Takes only what fits, and the returned count tells the caller where to go on. With 400
    // frames free, an offer of 1000 stores the first 400 and returns 400.
    const size_t n = std::min(static_cast<size_t>(count), s->capacity - s->count);
    size_t writeAt = (s->readAt + s->count) % s->capacity;
    for (size_t i = 0; i < n; ++i) {
        s->ring[writeAt * 2] = frames[i * 2];
        s->ring[writeAt * 2 + 1] = frames[i * 2 + 1];
        if (++writeAt == s->capacity)
            writeAt = 0;
    }
    s->count += n;
    return static_cast<int32_t>(n);
}

void AudioMixer::closeStream(StreamId stream)
{
    Stream* s = streamAt(stream);
    if (!s)
        return;
    // Ring, decoder and handler move into locals declared before the guard, so they are destroyed
    // after the lock is released.
    std::vector<int16_t> ring;
    std::unique_ptr<AudioStreamDecoder> decoder = std::move(s->decoder);
    std::function<void(StreamId)> handler = std::move(s->endHandler);
    ++s->generation;
    std::lock_guard guard(lock_);
    s->allocated = false;
    s->status = PlayStatus::done;
    s->endPending = false;
    s->ring.swap(ring);
    s->capacity = s->count = s->readAt = 0;
}

// Main loop: back to the start of the file with an empty ring.
void AudioMixer::rewindStream(Stream& s)
{
    // If the decoder cannot rewind, the stream is left empty and finished, so after a start it
    // ends at the next mix and still gives its end notice.
    const bool rewound = s.decoder->rewind();
    emptyStreamAt(s, 0, !rewound);
}

// Main loop, after the decoder was moved to `frame` of the file: the ring
// starts empty there, the file finished or not, and no end notice is held.
void AudioMixer::emptyStreamAt(Stream& s, int64_t frame, bool finished)
{
    s.passStart = frame;
    s.passProduced = 0;
    std::lock_guard guard(lock_);
    s.readAt = s.count = 0;
    s.baseFrame = frame;
    s.consumed = 0;
    s.sourceFinished = finished;
    s.endPending = false;
}

void AudioMixer::startStream(StreamId stream)
{
    Stream* s = streamAt(stream);
    if (!s)
        return;
    bool ended;
    PlayStatus status;
    {
        std::lock_guard guard(lock_);
        status = s->status;
        ended = s->sourceFinished && s->count == 0;
    }
    // A playing stream goes on undisturbed and a paused one resumes; only a stopped one goes
    // through the start below.
    if (status != PlayStatus::done) {
        pauseStream(stream, false);
        return;
    }
    // A stream that played to its end begins again at the top. One that was just opened, or moved
    // while stopped, keeps its place.
    if (ended && s->decoder)
        rewindStream(*s);
    s->passesLeft = s->loopCount;
    ++s->generation;
    {
        std::lock_guard guard(lock_);
        s->status = PlayStatus::playing;
        s->endPending = false;
    }
    // The status has to be set before this call, because fillStream leaves a stopped stream alone.
    // If mixing gets in between, an empty ring gives silence and ends the stream only when
    // sourceFinished is set.
    fillStream(*s);
}

void AudioMixer::pauseStream(StreamId stream, bool paused)
{
    if (Stream* s = streamAt(stream)) {
        std::lock_guard guard(lock_);
        // Only playing and paused change places here, so a stream that is done stays done.
        if (paused && s->status == PlayStatus::playing)
            s->status = PlayStatus::paused;
        else if (!paused && s->status == PlayStatus::paused)
            s->status = PlayStatus::playing;
    }
}

void AudioMixer::setStreamLoopCount(StreamId stream, int32_t count)
{
    // passesLeft counts passes to decode, not to hear. Once the last pass is wholly in the ring, a
    // new count matters only from the next start.
    if (Stream* s = streamAt(stream))
        s->loopCount = s->passesLeft = std::max(count, 0);
}

void AudioMixer::setStreamVolume(StreamId stream, int32_t volume)
{
    if (Stream* s = streamAt(stream)) {
        std::lock_guard guard(lock_);
        s->volume = std::clamp(volume, 0, 100);
    }
}

void AudioMixer::setStreamPositionMs(StreamId stream, int64_t ms)
{
    Stream* s = streamAt(stream);
    if (!s || !s->decoder)
        return;
    ms = std::max<int64_t>(ms, 0);
    const bool moved = s->decoder->seekMs(ms);
    // Output frames, not the file's own: 1500 ms at 44100 Hz is frame 66150. When the seek fails,
    // the stream goes back to the start of the file and counts from 0.
    const int64_t frame = moved ? ms * kOutputRate / 1000 : 0;
    if (!moved)
        s->decoder->rewind();
    ++s->generation;
    emptyStreamAt(*s, frame, false);
    fillStream(*s);
}

int64_t AudioMixer::streamPositionMs(StreamId stream) const
{
    const Stream* s = streamAt(stream);
    if (!s)
        return -1;
    std::lock_guard guard(lock_);
    int64_t frame = s->baseFrame + s->consumed;
    const bool ended = s->sourceFinished && s->count == 0;
    // Looping lets the count run past the file's length, so it is wrapped: with 441000 frames in
    // the file and 485100 heard, the position is frame 44100, or 1000 ms. A stream that has ended
    // reports the full length instead of wrapping to 0. Until a pass has been decoded to its end
    // lengthFrames is 0 and nothing is wrapped.
    if (s->lengthFrames > 0 && frame >= s->lengthFrames)
        frame = ended ? s->lengthFrames : frame % s->lengthFrames;
    return frame * 1000 / kOutputRate;
}

PlayStatus AudioMixer::streamStatus(StreamId stream) const
{
    const Stream* s = streamAt(stream);
    if (!s)
        return PlayStatus::done;
    std::lock_guard guard(lock_);
    return s->status;
}

void AudioMixer::setStreamEndHandler(StreamId stream, std::function<void(StreamId)> handler)
{
    if (Stream* s = streamAt(stream))
        s->endHandler = std::move(handler);
}

// Main loop: decodes into the free part of the ring, going round the file
// as often as the loop count asks. The lock is held only to copy frames in.
void AudioMixer::fillStream(Stream& s)
{
    if (!s.decoder)
        return;
    size_t space;
    {
        std::lock_guard guard(lock_);
        if (s.status == PlayStatus::done || s.sourceFinished)
            return;
        // Read once and then used without the lock: mixing can only drain the ring, so the real
        // space is at least this much.
        space = s.capacity - s.count;
    }
    while (space > 0) {
        const int32_t want = static_cast<int32_t>(std::min<size_t>(space, kDecodeFrames));
        const int32_t got = s.decoder->read(decodeArea_.data(), want);
        if (got > 0) {
            std::lock_guard guard(lock_);
            // With a capacity of 65536, readAt 65000 and count 1000, writing goes on at 66000 -
            // 65536 = 464.
            size_t writeAt = (s.readAt + s.count) % s.capacity;
            for (int32_t i = 0; i < got; ++i) {
                s.ring[writeAt * 2] = decodeArea_[i * 2];
                s.ring[writeAt * 2 + 1] = decodeArea_[i * 2 + 1];
                if (++writeAt == s.capacity)
                    writeAt = 0;
            }
            s.count += static_cast<size_t>(got);
            space -= static_cast<size_t>(got);
            s.passProduced += got;
        }
        // Only a short read marks the end of a pass. A file that ends exactly on a full read is
        // noticed by the next read, which gives 0 frames.
        if (got == want)
            continue;
        // The end of one pass through the file.
        const int64_t length = s.passStart + s.passProduced;
        // Requiring some output in this pass keeps an endless loop over an empty file from
        // spinning here forever. With a loop count of 2, passesLeft is 2 at the first end, so the
        // file is rewound and the count drops to 1; the second end finishes the source. The rewind
        // comes last in the test, so it happens only when another pass is due.
        const bool again = s.passProduced > 0 && (s.loopCount == 0 || s.passesLeft > 1) && s.decoder->rewind();
        {
            std::lock_guard guard(lock_);
            s.lengthFrames = length;
            s.sourceFinished = !again;
        }
        if (!again)
            break;
        if (s.loopCount != 0)
            --s.passesLeft;
        s.passStart = s.passProduced = 0;
    }
}

void AudioMixer::fillStreams()
{
    for (Stream& s : streams_)
        if (s.allocated)
            fillStream(s);
}

// --- notices ------------------------------------------------------------------

void AudioMixer::pollNotifications()
{
    fillStreams();
    struct Notice {
        uint64_t order;
        bool stream;
        int32_t id;
        uint32_t generation;
    };
    std::vector<Notice> notices;
    {
        // Notices are collected and their flags cleared under the lock, but the handlers run after
        // it is released, since they may call mixer methods that take it themselves.
        std::lock_guard guard(lock_);
        for (int32_t i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[i];
            if (v.allocated && v.endPending) {
                notices.push_back({v.endOrder, false, i, v.generation});
                v.endPending = false;
            }
        }
        for (int32_t i = 0; i < kMaxStreams; ++i) {
            Stream& s = streams_[i];
            if (s.allocated && s.endPending) {
                notices.push_back({s.endOrder, true, i, s.generation});
                s.endPending = false;
            }
        }
    }
    std::sort(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) { return a.order < b.order; });
    // A handler may restart or release another voice whose notice is still in
    // the list; the generation tells that the notice no longer holds.
    for (const Notice& n : notices) {
        if (n.stream) {
            const Stream& s = streams_[n.id];
            if (s.allocated && s.generation == n.generation && s.endHandler) {
                // Called through a copy, because the handler may close its own stream or set
                // another handler, which would destroy the function while it runs.
                auto handler = s.endHandler;
                handler(n.id);
            }
        } else {
            const Voice& v = voices_[n.id];
            if (v.allocated && v.generation == n.generation && v.endHandler) {
                auto handler = v.endHandler;
                handler(n.id);
            }
        }
    }
}

// --- mixing (audio thread) ------------------------------------------------------

void AudioMixer::mix(int16_t* out, int32_t frames)
{
    std::lock_guard guard(lock_);
    while (frames > 0) {
        // Longer requests are split because accumulator_ holds just kBlockFrames stereo frames.
        const int32_t n = std::min(frames, kBlockFrames);
        mixBlock(out, n);
        out += static_cast<size_t>(n) * kOutputChannels;
        frames -= n;
    }
}

void AudioMixer::mixBlock(int16_t* out, int32_t frames)
{
    std::fill(accumulator_.begin(), accumulator_.begin() + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    for (Voice& v : voices_)
        if (v.allocated && v.status == PlayStatus::playing)
            mixVoice(v, frames);
    for (Stream& s : streams_)
        if (s.allocated && s.status == PlayStatus::playing)
            mixStream(s, frames);
    // The sum stays in float and is clamped only after the master volume: two samples of 30000 at
    // a master volume of 50 give 30000, where clamping first would give about 16384.
    const float master = static_cast<float>(masterVolume_) / 100.0f;
    for (int32_t i = 0; i < frames * kOutputChannels; ++i)
        out[i] = toSample(accumulator_[i] * master);
}

void AudioMixer::mixVoice(Voice& v, int32_t frames)
{
    // A playing voice has a sound: startVoice insists on one, and dropping it sets the status to
    // done under the same lock.
    const PcmBuffer& sound = *v.sound;
    const uint64_t length = static_cast<uint64_t>(sound.frames());
    const auto endVoice = [&] {
        v.status = PlayStatus::done;
        v.endPending = true;
        v.endOrder = ++noticeCounter_;
    };
    // Without this, the wrap-around loop below would never finish for an endless voice, as it
    // would subtract 0 each time.
    if (length == 0) {
        endVoice();
        return;
    }

    float left;
    float right;
    const float volume = static_cast<float>(v.volume) / 100.0f;
    if (v.kind == VoiceKind::positional) {
        const SpatialGains g = spatialGains(listener_, v.position, v.minDistance, v.maxDistance);
        left = volume * g.attenuation * g.left;
        right = volume * g.attenuation * g.right;
    } else {
        // The centre, 64, leaves both sides at full volume, and moving away lowers only the far
        // side: pan 96 gives 0.5 left and 1.0 right.
        left = volume * std::min(1.0f, static_cast<float>(128 - v.pan) / 64.0f);
        right = volume * std::min(1.0f, static_cast<float>(v.pan) / 64.0f);
    }

    // Sound frames per output frame in 32.32 fixed point: a 22050 Hz sound at 44100 Hz output
    // gives 0x80000000, half a frame.
    const uint64_t step = (static_cast<uint64_t>(v.rate) << 32) / kOutputRate;
    const int16_t* samples = sound.samples.data();
    const bool stereo = sound.channels == 2;
    float* acc = accumulator_.data();
    for (int32_t i = 0; i < frames; ++i) {
        // Subtracting the length instead of resetting to 0 keeps the overshoot, so loops stay in
        // time: with 100 frames, position 100.25 becomes 0.25. It repeats because one step may be
        // longer than a very short sound. A loopsLeft of 0 is not counted down and so loops
        // endlessly.
        while ((v.cursor >> 32) >= length) {
            if (v.loopsLeft == 1) {
                endVoice();
                return;
            }
            if (v.loopsLeft > 1)
                --v.loopsLeft;
            v.cursor -= length << 32;
        }
        const uint64_t at = v.cursor >> 32;
        // The low half of the cursor as a fraction: halfway between samples of 100 and 300, the
        // output is 200.
        const float frac = static_cast<float>(v.cursor & 0xffffffffu) * (1.0f / 4294967296.0f);
        // The frame after the last is the first again when another pass follows.
        const uint64_t next = at + 1 < length ? at + 1 : (v.loopsLeft != 1 ? 0 : at);
        float l;
        float r;
        if (stereo) {
            const float l0 = samples[at * 2], l1 = samples[next * 2];
            const float r0 = samples[at * 2 + 1], r1 = samples[next * 2 + 1];
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        } else {
            const float s0 = samples[at], s1 = samples[next];
            l = r = s0 + (s1 - s0) * frac;
        }
        acc[i * 2] += l * left;
        acc[i * 2 + 1] += r * right;
        v.cursor += step;
    }
}

void AudioMixer::mixStream(Stream& s, int32_t frames)
{
    const float gain = static_cast<float>(s.volume) / 100.0f;
    // When the ring holds too few frames, the rest of the block gets nothing from this stream, and
    // consumed counts only frames really played.
    const size_t n = std::min(static_cast<size_t>(frames), s.count);
    float* acc = accumulator_.data();
    for (size_t i = 0; i < n; ++i) {
        acc[i * 2] += static_cast<float>(s.ring[s.readAt * 2]) * gain;
        acc[i * 2 + 1] += static_cast<float>(s.ring[s.readAt * 2 + 1]) * gain;
        if (++s.readAt == s.capacity)
            s.readAt = 0;
    }
    s.count -= n;
    s.consumed += static_cast<int64_t>(n);
    // An empty ring alone does not end a stream: a file stream may just be waiting for the
    // decoder, and a feed stream keeps playing until more frames come or it is closed.
    if (!s.feed && s.sourceFinished && s.count == 0) {
        s.status = PlayStatus::done;
        s.endPending = true;
        s.endOrder = ++noticeCounter_;
    }
}

} // namespace platform
