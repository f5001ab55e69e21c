/*
 * Plays music and sounds through one audio driver, with poll doing the timed work on the main
 * loop. Music is a single stream whose level streamVolume_ moves by fadeState_ (1 rising, 2
 * falling) until setStreamVolume reaches an end; a named track asked for meanwhile waits in
 * pendingTrack_. A sound is kept as a record in sounds_ and borrows a sample from the flat or the
 * positional pool. The record can outlive that loan, which lets updatePositionalSounds stop,
 * restart and re-aim loops as the listener moves. init has to open driver_ first; without it the
 * play calls return at once.
 */
#include "halcyx/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "halcyx/event/EventManager.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/FileMediaSource.h"
#include "halcyx/sound/Sound.h"
#include "halcyx/sound/SoundCache.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/time/Clock.h"

namespace halcyx {

SoundManager soundManager;

namespace {

// Part of the report format: this source name and its fixed line numbers, not __FILE__/__LINE__.
constexpr const char* kSource = "halcyx/sound/sound_manager";
#define SOUND_WARNING(line, ...) reportErrorAt(warningChannel, kSource, line, __VA_ARGS__)

constexpr const char* kDefaultProvider = "miles fast 2d positional audio";
constexpr int32_t kChannelLimit = 3;   // busy samples of one channel before stealing or dropping
constexpr int32_t kLimitedChannel = 5; // at most three of its sounds play, the rest are dropped
constexpr uint64_t kPositionalPeriodMs = 1000;

// A float or double value cut toward zero into an int, kept in range (NaN gives 0).
int32_t truncateToInt(double value)
{
    // NaN is the one value that differs from itself. It is caught first because converting it, or
    // a value out of range, to an int is undefined in C++.
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Minimum and maximum distance of the channels that fix their own.
bool channelDistances(int32_t channel, float& minimum, float& maximum)
{
    // Channels outside these cases leave both references as the caller set them. playSound3D
    // ignores the result and relies on that to keep the distances passed in.
    switch (channel) {
    case 1:
        minimum = 7;
        maximum = 20;
        return true;
    case 2:
        minimum = 15;
        maximum = 70;
        return true;
    case 3:
        minimum = 15;
        maximum = 50;
        return true;
    case 4:
        minimum = 7;
        maximum = 50;
        return true;
    case 6:
        minimum = 7;
        maximum = 20;
        return true;
    case 7:
        minimum = 24;
        maximum = 60;
        return true;
    case 8:
        minimum = 5;
        maximum = 20;
        return true;
    default:
        return false;
    }
}

float distanceBetween(const platform::AudioVector& a, const platform::AudioVector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Full volume up to the minimum distance, minimum / distance of it beyond.
// A sound at the listener's own position (distance 0) has nothing to divide
// by: it plays at full volume.
int32_t attenuatedVolume(int32_t volume, float minimum, float distance)
{
    // Written as negated comparisons so that a NaN distance also ends here with full volume
    // instead of reaching the division.
    if (!(distance > minimum) || !(distance > 0))
        return volume;
    // With volume 80, minimum 10 and distance 40 this gives 10 / 40 * 80 = 20.
    return truncateToInt(minimum / distance * static_cast<float>(volume));
}

// The sample a new sound of the channel gets from a pool: the first idle one
// in pool order; but once kChannelLimit samples of the channel are busy
// before an idle one is found, the busy one that `expendable` rates highest
// (the first of equals), stopped, when `maySteal` lets it go, and otherwise
// none with `refused` set. Null (not refused) when the pool has nothing free.
template <typename Expendable, typename MaySteal>
SoundSample* takeSample(const std::vector<std::unique_ptr<SoundSample>>& pool, int32_t channel, Expendable expendable,
                        MaySteal maySteal, bool& refused)
{
    refused = false;
    SoundSample* candidate = nullptr;
    float candidateRating = 0;
    int32_t busy = 0;
    for (const std::unique_ptr<SoundSample>& sample : pool) {
        // An idle sample wins whatever channel it last played, but only if the scan meets it
        // before the third busy sample of the requested channel.
        if (sample->status() == SoundSample::statusDone)
            return sample.get();
        if (sample->channel() != channel)
            continue;
        ++busy;
        const float rating = expendable(*sample);
        // The strict comparison keeps the first of equal ratings. For flat samples the rating is
        // the negated volume: busy volumes 40, 25 and 60 rate -40, -25 and -60, so the one at 25
        // is the candidate.
        if (!candidate || rating > candidateRating) {
            candidate = sample.get();
            candidateRating = rating;
        }
        if (busy == kChannelLimit) {
            if (!maySteal(*candidate)) {
                refused = true;
                return nullptr;
            }
            // The stopped sample may still be linked to its old record, so both callers run
            // detachRecords before they reuse it.
            candidate->stop();
            return candidate;
        }
    }
    return nullptr;
}

// True when the text is exactly the characters given, whatever the case mode.
bool equalsExactly(const WideString& text, const char* expected)
{
    const std::string narrow(expected);
    if (text.length() != narrow.size())
        return false;
    // Compares code units directly because WideString's own comparison depends on the global case
    // mode. The cast through unsigned char keeps a negative char from being sign-extended.
    for (uint32_t i = 0; i < text.length(); ++i)
        if (text[i] != static_cast<char16_t>(static_cast<unsigned char>(narrow[i])))
            return false;
    return true;
}

} // namespace

SoundManager::SoundManager()
    : musicFolder_("music"),
      customMusicFolder_("music/custom")
{
    // The clock seeds the shuffle, so that runs begun at different times differ. The arithmetic is
    // unsigned, so overflow simply wraps.
    soundRandom_.seed = static_cast<uint32_t>(std::time(nullptr)) * 214013u + 2531011u;
}

SoundManager::~SoundManager() = default;

// --- start-up and shut-down --------------------------------------------------

bool SoundManager::init()
{
    // A second init starts over: the old driver, samples and registration must go before new ones
    // are made.
    if (driver_)
        uninit();
    providerOpen_ = false;
    listener_ = platform::AudioVector{};
    // Zero makes the first poll run the positional update without waiting out a period.
    nextPositionalUpdate_ = 0;

    if (offline_) {
        driver_ = platform::AudioDevice::openOffline();
    } else {
        driver_ = platform::AudioDevice::openOutput();
        if (!driver_) {
            SOUND_WARNING(209, "Initial Digital Driver Init Failed");
            openDirectSoundDriver();
        } else if (driver_->description().find("Emulated") != std::string::npos) {
            // The emulated device is closed before others are tried, so that two are not held open
            // at once.
            driver_.reset();
            openDirectSoundDriver();
        }
    }
    if (!driver_) {
        SOUND_WARNING(231, "Digital Driver Init Failed");
        // No provider opens without a driver: the list offers "No 3D Sound" alone.
        enumerate3DProviders();
        return false;
    }

    // A sample's index equals its place in the pool, which is how records and onSampleDone name
    // it. The first failed creation ends the filling, and the manager works with the samples it
    // got.
    for (int32_t i = 0; i < poolSize; ++i) {
        std::unique_ptr<SoundSample> sample = SoundSample::create2D(i, driver_->mixer());
        if (!sample)
            break;
        pool2D_.push_back(std::move(sample));
    }
    enumerate3DProviders();
    // Selection depends on the provider table that enumerate3DProviders has just filled. Failure
    // is only reported: without a provider, positional sounds fall back to flat samples, so init
    // still succeeds.
    if (!select3DProvider(findProvider(WideString(kDefaultProvider))))
        SOUND_WARNING(248, "Could not find miles on startup");
    eventManager.addDevice(this);
    registered_ = true;
    return true;
}

// The output devices stand in for the sound devices the driver may be opened
// on: the first one that opens and is not emulated is taken, else the default.
void SoundManager::openDirectSoundDriver()
{
    for (const std::string& name : platform::AudioDevice::outputDeviceNames()) {
        std::unique_ptr<platform::AudioDevice> device = platform::AudioDevice::openOutput(name);
        if (!device) {
            SOUND_WARNING(308, "DirectSoundCreate failed");
            continue;
        }
        if (device->description().find("Emulated") != std::string::npos) {
            SOUND_WARNING(323, "Emulated Sound Device");
            continue;
        }
        driver_ = std::move(device);
        return;
    }
    // Last resort when no listed device was taken: the default is accepted even if emulated. It
    // may also be null, which init checks for.
    driver_ = platform::AudioDevice::openOutput();
}

// Takes things down in reverse order of dependence. The manager leaves the event manager first so
// that poll is not called on a half-closed state, and samples and provider go before driver_,
// whose mixer they were made from.
void SoundManager::uninit()
{
    if (registered_) {
        registered_ = false;
        eventManager.removeDevice(this);
    }
    closeMusicStream();
    pauseAll();
    close3DProvider();
    pool2D_.clear();
    driver_.reset();
}

bool SoundManager::poll()
{
    // End notices of samples and the music stream run their handlers here, on the main loop.
    if (platform::AudioMixer* m = mixer())
        m->pollNotifications();

    // Comes after the notifications because they set trackEnded_ through onMusicStreamEnd. The
    // flag stays set until a stream is opened or resumed, so a pick that fails is tried again at
    // the next poll.
    if (trackEnded_ && randomMusic_)
        playRandomTrack();

    const uint64_t now = currentTimeMs();
    // Starts the next menu or world map track once the gap set by onMusicStreamEnd has passed. The
    // mode setters write 0 to nextTrackTime_ to skip that gap.
    if (now > nextTrackTime_ && !isMusicPlaying() && musicOn_) {
        if (menuMusic_)
            playMusic(alternatingTrack("gui/MX_ENV_MENU_MAIN"), 1, 0);
        if (worldMapMusic_)
            playMusic(alternatingTrack("gui/MX_MENU_WORLDMAP"), 1, 0);
        // Nothing could be started, so musicOn_ is cleared to keep later polls from trying over
        // and over; the mode setters and setMusicOn(true) set it again.
        if (!isMusicPlaying())
            musicOn_ = false;
    }

    if (fadeState_ == 2) {
        // When the level reaches 0, setStreamVolume pauses the stream and clears fadeState_. That
        // pause is what lets the waiting track start just below, in the same poll.
        setStreamVolume(streamVolume_ - fadeStep);
        if (!isMusicPlaying() && !pendingTrack_.isEmpty()) {
            // The new track fades in from 1, because setStreamVolume treats 0 as paused.
            streamVolume_ = 1;
            playMusic(pendingTrack_, pendingLoops_, 0);
            // Cleared after the call, since playMusic receives pendingTrack_ by reference and
            // still needs the name.
            pendingTrack_ = WideString();
            pendingLoops_ = 1;
        }
    }
    if (fadeState_ == 1)
        setStreamVolume(streamVolume_ + fadeStep);

    // Once a second is enough here: moving the listener runs the same update at once through
    // setListenerPosition.
    if (now > nextPositionalUpdate_) {
        updatePositionalSounds(listener_);
        nextPositionalUpdate_ = now + kPositionalPeriodMs;
    }
    return false;
}

// The track name with the digit of the alternation flag, which then flips.
WideString SoundManager::alternatingTrack(const char* stem)
{
    WideString name(stem);
    name += alternateTrack_ ? u"1.mp3" : u"2.mp3";
    alternateTrack_ = !alternateTrack_;
    return name;
}

// --- music ------------------------------------------------------------------

void SoundManager::playMusic(const WideString& name, int32_t loops, int32_t startMs)
{
    if (!driver_ || !musicEnabled)
        return;
    // In random mode the requested name is dropped and a track from the custom folder is played
    // instead, provided nothing is playing.
    if (randomMusic_ && !isMusicPlaying()) {
        playRandomTrack();
        return;
    }
    // A playing track is not cut off: it fades out while the new name waits, and poll starts that
    // name once the stream is paused. A further request during the fade replaces the waiting one.
    if (isMusicPlaying()) {
        stopMusic(true);
        pendingTrack_ = name;
        pendingLoops_ = loops;
        return;
    }
    if (streamVolume_ < musicVolume_)
        fadeState_ = 1;
    // A stream that has ended or is paused is still open and holds its file, so it is closed
    // before its id is overwritten.
    closeMusicStream();
    // Named tracks are content: they open through the search path, folders and archives alike.
    const WideString path = makePath(musicFolder_, name, WideString());
    if (RefPtr<File> file = fileManager.open(path, openRead))
        openMusicStream(std::move(file), path, loops, startMs);
    // Level 0 would pause the stream that was just started, so the fade begins at 1. With a music
    // volume of 0 the clamp still brings it back to 0 and the stream stays paused.
    setStreamVolume(streamVolume_ == 0 ? 1 : streamVolume_);
}

void SoundManager::playRandomTrack()
{
    if (!driver_ || !musicEnabled || !randomMusic_)
        return;
    closeMusicStream();
    FolderListing listing;
    if (!fileManager.getFolder(customMusicFolder_, listing) || listing.names.empty())
        return;
    // Advances the seed first; shufflePick then reads the result from it, so successive calls see
    // successive draws.
    soundRandom_.next();
    const size_t pick = shufflePick(soundRandom_.seed, listing.names.size());
    WideString path = makePath(customMusicFolder_, listing.names[pick], WideString());
    // If the drawn entry is not playable, the first playable one in the listing is used instead;
    // with none, path stays empty and no stream opens.
    if (!isPlayableCustomTrack(path)) {
        path = WideString();
        for (const WideString& entry : listing.names) {
            const WideString candidate = makePath(customMusicFolder_, entry, WideString());
            if (isPlayableCustomTrack(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    if (!path.isEmpty()) {
        if (RefPtr<File> file = fileManager.openNative(fileManager.getRealPath(path), openRead))
            openMusicStream(std::move(file), path, 1, 0);
    }
    if (streamVolume_ != 0)
        setStreamVolume(streamVolume_);
    // Set last, because setStreamVolume clears fadeState_ when the level already equals the music
    // volume. At full level the next poll simply clears it again.
    fadeState_ = 1;
}

size_t SoundManager::shufflePick(uint32_t seed, size_t count)
{
    // Only the low 16 bits of the count are kept: 65,537 entries count as 1. The draw is 15 bits
    // of the seed, so seed 0x00050000 with 3 entries gives 5 % 3 = 2.
    const uint16_t kept = static_cast<uint16_t>(count);
    // A count that is a multiple of 65,536 has nothing to take the modulo by: the first entry.
    return kept == 0 ? 0 : ((seed >> 16) & 0x7FFF) % kept;
}

// The user's folder may hold anything: only a regular file named "*.mp3" (no
// folder, link or device) reaches the decoder.
bool SoundManager::isPlayableCustomTrack(const WideString& path) const
{
    WideString extension;
    splitPath(path, nullptr, nullptr, &extension);
    // The extension arrives without its dot and is matched case-sensitively, so "song.MP3" is not
    // accepted.
    if (!equalsExactly(extension, "mp3"))
        return false;
    FileInfo info;
    if (!fileManager.getInfoNative(fileManager.getRealPath(path), info))
        return false;
    return info.plainFile;
}

// Expects driver_ to be set and the previous stream to be closed, as both callers ensure. The file
// passes to the stream, and on failure musicStream_ keeps its -1.
bool SoundManager::openMusicStream(RefPtr<File> file, const WideString& path, int32_t loops, int32_t startMs)
{
    const platform::StreamId stream = driver_->mixer().openStream(std::make_unique<FileMediaSource>(std::move(file)));
    if (stream < 0)
        return false;
    platform::AudioMixer& m = driver_->mixer();
    musicStream_ = stream;
    streamPath_ = path;
    m.setStreamLoopCount(stream, loops);
    // The handler and the start position are in place before the stream starts, so even a very
    // short track reports its end.
    m.setStreamEndHandler(stream, [this](platform::StreamId) { onMusicStreamEnd(); });
    if (startMs > 0)
        m.setStreamPositionMs(stream, startMs);
    m.startStream(stream);
    trackEnded_ = false;
    return true;
}

void SoundManager::closeMusicStream()
{
    if (musicStream_ >= 0 && driver_) {
        // The handler goes first, so that a late notice of this stream cannot set trackEnded_ and
        // start the gap while the next track is playing.
        driver_->mixer().setStreamEndHandler(musicStream_, nullptr);
        driver_->mixer().closeStream(musicStream_);
    }
    musicStream_ = -1;
    streamPath_ = WideString();
}

void SoundManager::onMusicStreamEnd()
{
    trackEnded_ = true;
    // Keeps poll from starting the next mode track until trackGapMs have passed.
    nextTrackTime_ = currentTimeMs() + trackGapMs;
}

bool SoundManager::isMusicPlaying() const
{
    return musicStream_ >= 0 && driver_ && driver_->mixer().streamStatus(musicStream_) == platform::PlayStatus::playing;
}

int32_t SoundManager::getMusicPosition() const
{
    if (musicStream_ < 0 || !driver_)
        return -1;
    // The mixer counts in 64 bits; the value is capped because a plain cast could turn a very long
    // position negative.
    return static_cast<int32_t>(
        std::min<int64_t>(driver_->mixer().streamPositionMs(musicStream_), std::numeric_limits<int32_t>::max()));
}

void SoundManager::stopMusic(bool deferred)
{
    // The deferred form only asks for a fade, which poll carries out step by step. The immediate
    // form pauses the stream but leaves it open, so resumeMusic can go on from the same place.
    if (deferred) {
        fadeState_ = 2;
        return;
    }
    if (musicStream_ >= 0 && driver_)
        driver_->mixer().pauseStream(musicStream_, true);
}

void SoundManager::resumeMusic()
{
    if (!musicEnabled)
        return;
    // A fade-out caught between 0 and the music volume turns into a fade-in from the level it has
    // reached. If the level is still full, the setStreamVolume call at the end clears the fade.
    if (streamVolume_ < musicVolume_)
        fadeState_ = 1;
    if (musicStream_ >= 0 && driver_) {
        driver_->mixer().pauseStream(musicStream_, false);
        trackEnded_ = false;
    }
    setStreamVolume(streamVolume_);
}

void SoundManager::setMusicOn(bool on)
{
    musicOn_ = on;
    if (on)
        resumeMusic();
    else
        stopMusic(true);
}

void SoundManager::setMusicPaused(bool paused)
{
    // pauseAll also stops the sounds and drops their records, so ending the pause concerns the
    // music alone.
    if (paused)
        pauseAll();
    else
        setMusicOn(true);
}

void SoundManager::setPlaylistMode(bool on)
{
    // Music from elsewhere fades out first; a menu track already playing is kept when the mode is
    // switched on again. Once the stream is paused, poll finds nothing playing and starts a menu
    // track.
    if (isMusicPlaying() && !menuMusic_ && on)
        stopMusic(true);
    menuMusic_ = on;
    musicOn_ = true;
    if (on) {
        // The two modes exclude each other: setWorldMapMode clears menuMusic_ in the same way.
        // Otherwise poll would ask for two tracks in one pass.
        worldMapMusic_ = false;
        nextTrackTime_ = 0;
    } else {
        stopMusic(true);
    }
}

void SoundManager::setWorldMapMode(bool on)
{
    // Mirrors setPlaylistMode: other music fades out, and poll then starts a world map track.
    if (isMusicPlaying() && !worldMapMusic_ && on)
        stopMusic(true);
    worldMapMusic_ = on;
    musicOn_ = true;
    if (on) {
        menuMusic_ = false;
        nextTrackTime_ = 0;
    } else {
        stopMusic(true);
    }
}

void SoundManager::setMp3Folder(const WideString& folder)
{
    FolderListing listing;
    // A folder that cannot be listed is ignored, and the earlier one stays in use.
    if (fileManager.getFolder(folder, listing))
        customMusicFolder_ = folder;
}

// --- volumes ----------------------------------------------------------------

void SoundManager::setMusicVolume(int32_t volume)
{
    const int32_t previous = musicVolume_;
    musicVolume_ = std::clamp(volume, 0, 100);
    // Without a driver the clamped setting is still stored; only its effect on the stream is left
    // out.
    if (!driver_)
        return;
    if (musicVolume_ == 0) {
        stopMusic(false);
    } else if (previous == 0 && musicStream_ >= 0 && !isMusicPlaying()) {
        musicOn_ = true;
        resumeMusic();
    }
    // Jumps to the new level at once. Since the level then equals musicVolume_, a fade in progress
    // ends here.
    setStreamVolume(musicVolume_);
}

void SoundManager::setSfxVolume(int32_t volume)
{
    sfxVolume_ = std::clamp(volume, 0, 100);
}

void SoundManager::setSpeechVolume(int32_t volume)
{
    speechVolume_ = std::clamp(volume, 0, 100);
}

void SoundManager::setMasterVolume(int32_t volume)
{
    const int32_t previous = masterVolume_;
    masterVolume_ = std::clamp(volume, 0, 100);
    if (!driver_)
        return;
    // Silence clears the sound records as well, so raising the volume later does not bring those
    // sounds back; they have to be played again.
    if (masterVolume_ == 0)
        pauseAll();
    else if (previous == 0)
        resumeMusic();
    driver_->mixer().setMasterVolume(masterVolume_);
}

void SoundManager::setStreamVolume(int32_t level)
{
    const int32_t previous = streamVolume_;
    // The music volume is the ceiling of every fade. With musicVolume_ 60, a step to 63 becomes
    // 60, which the next test recognises as the end of the fade.
    streamVolume_ = std::clamp(level, 0, musicVolume_);
    if (streamVolume_ == 0 || streamVolume_ == musicVolume_)
        fadeState_ = 0;
    if (!driver_)
        return;
    if (streamVolume_ == 0) {
        stopMusic(false);
    } else if (previous == 0) {
        if (musicStream_ < 0)
            return;
        // resumeMusic calls back into this method. The recursion stops after one round because
        // streamVolume_ is already non-zero by then, so the inner call skips this branch.
        if (!isMusicPlaying())
            resumeMusic();
    }
    if (musicStream_ >= 0)
        driver_->mixer().setStreamVolume(musicStream_, streamVolume_);
}

// --- sounds -----------------------------------------------------------------

PlayingSound* SoundManager::recordOf(int32_t owner)
{
    for (PlayingSound& record : sounds_)
        if (record.owner == owner)
            return &record;
    return nullptr;
}

const PlayingSound* SoundManager::findSound(int32_t owner) const
{
    for (const PlayingSound& record : sounds_)
        if (record.owner == owner)
            return &record;
    return nullptr;
}

void SoundManager::stopRecord(PlayingSound& record)
{
    // The sample is stopped only while the record counts as playing. After an end notice the
    // pointer may remain, but the sample no longer sounds for this record.
    if (record.playing && record.sample)
        record.sample->stop();
    record.sample = nullptr;
    record.sampleIndex = -1;
    record.playing = false;
}

// A sample's end notice reaches its records only at the next poll. A sample
// taken for a new sound before that, or stolen from a playing sound, must not
// stay linked to its old record: that record would go on counting as playing
// (and stop the new sound when it is stopped), and would never be restarted.
void SoundManager::detachRecords(const SoundSample& sample)
{
    const bool flat = !sample.isPositional();
    for (PlayingSound& record : sounds_) {
        // The index alone is not enough: both pools number their samples from 0, so flat sample 2
        // and positional sample 2 are told apart by is2D.
        if (record.sample == &sample || (record.sampleIndex == sample.index() && record.is2D == flat)) {
            record.playing = false;
            record.sampleIndex = -1;
            record.sample = nullptr;
        }
    }
}

// Keeps one record per owner: a new sound stops and replaces the owner's earlier one. The copy
// carries no sample yet, which the start methods require. Records are list nodes, so references to
// them survive later insertions and sorting.
PlayingSound& SoundManager::storeRecord(const PlayingSound& record)
{
    if (PlayingSound* existing = recordOf(record.owner)) {
        if (existing->playing)
            stopRecord(*existing);
        *existing = record;
        return *existing;
    }
    sounds_.push_back(record);
    return sounds_.back();
}

void SoundManager::playSound(int32_t owner, const WideString& name, bool loop, int32_t channel)
{
    if (!driver_)
        return;
    const int32_t volume = channelVolume(channel);
    PlayingSound record;
    record.owner = owner;
    record.channel = channel;
    record.baseVolume = record.currentVolume = volume;
    record.pan = 64;
    record.loop = owner != 0 && loop;
    record.is2D = true;
    record.name = name;

    // Loaded before the record is stored, so an unreadable file leaves the owner's current sound
    // untouched.
    RefPtr<Sound> sound = soundCache.get(name);
    if (!sound)
        return;
    record.stereo = sound->isStereo();
    // Must come before the start call, which looks the record up by owner and links the sample to
    // the stored copy, not to this local one.
    storeRecord(record);
    start2DSample(owner, sound.get(), record.loop, channel);
}

void SoundManager::playSound3D(int32_t owner, const WideString& name, float x, float y, float z, float vx, float vy,
                               float vz, float minDistance, float maxDistance, bool loop, int32_t channel)
{
    if (!driver_)
        return;
    const int32_t volume = channelVolume(channel);
    PlayingSound record;
    record.owner = owner;
    record.channel = channel;
    record.baseVolume = record.currentVolume = volume;
    record.pan = 64;
    record.loop = owner != 0 && loop;
    record.positional = true;
    record.is2D = false;
    record.position = platform::AudioVector{x, y, z};
    record.velocity = platform::AudioVector{vx, vy, vz};
    record.name = name;
    record.minDistance = minDistance;
    record.maxDistance = maxDistance;
    // Fixed channels override the caller's distances: channel 2 uses 15 and 70 whatever was
    // passed. Channels 0 and 5, and numbers without an entry, keep the arguments.
    if (channel != 0 && channel != kLimitedChannel)
        channelDistances(channel, record.minDistance, record.maxDistance);

    record.distance = distanceBetween(record.position, listener_);
    if (record.distance > record.maxDistance) {
        // Out of earshot: a sound that ends is not worth keeping; a loop
        // waits silently for the listener to come near.
        if (!record.loop)
            return;
        // A volume of 0 makes the start methods return without taking a sample;
        // updatePositionalSounds later restores the base volume and starts the loop.
        record.currentVolume = 0;
    } else if (record.distance > record.minDistance) {
        // On channel 2, volume 100 at distance 30 becomes 15 / 30 * 100 = 50.
        record.currentVolume = attenuatedVolume(volume, record.minDistance, record.distance);
    }

    RefPtr<Sound> sound = soundCache.get(name);
    if (!sound)
        return;
    record.stereo = sound->isStereo();
    storeRecord(record);
    // Stereo sounds use a flat sample; updatePositionalSounds then adjusts their volume and pan by
    // hand.
    if (record.stereo)
        start2DSample(owner, sound.get(), record.loop, channel);
    else
        start3DSample(owner, sound.get(), record.position, record.loop, channel);
}

void SoundManager::start2DSample(int32_t owner, Sound* sound, bool loop, int32_t channel)
{
    PlayingSound* record = nullptr;
    if (owner != 0) {
        record = recordOf(owner);
        // An owner whose record still has a sample is left alone. storeRecord and stopRecord reset
        // both fields, so a fresh or stopped record passes.
        if (record && (record->playing || record->sampleIndex != -1))
            return;
    }
    if (!record)
        loop = false; // nobody could stop it
    // The channel volume acts as a percentage of the record's currentVolume: 50 and 40 give 20.
    // Without a record, 100 stands in.
    const int32_t volume = truncateToInt(channelVolume(channel) * 0.01 * (record ? record->currentVolume : 100));
    if (volume == 0)
        return;

    // The quietest sample of a full channel goes to a sound at least as loud
    // that has an owner; channel 5 never takes one.
    bool refused = false;
    SoundSample* taken = takeSample(
        pool2D_, channel, [](const SoundSample& sample) { return -static_cast<float>(sample.volume()); },
        [&](const SoundSample& quietest) {
            // With a quietest busy sample at 25, an owned sound at 25 or louder takes it over,
            // while one at 20 is refused.
            return channel != kLimitedChannel && quietest.volume() <= volume && owner != 0;
        },
        refused);
    if (refused && channel != kLimitedChannel)
        SOUND_WARNING(1215, "Too many sounds playing and this one has a low priority");
    if (!taken)
        return;

    // Has to run before this sound's record is linked, since it unlinks whichever record still
    // names the sample.
    detachRecords(*taken);
    taken->init();
    taken->hold(sound);
    // On failure the record keeps its sampleIndex of -1 and is not marked as playing, so a loop
    // can be tried again later.
    if (!taken->link())
        return;
    // takeSample counts busy samples by this number, so it has to be current before the sample
    // starts.
    taken->setChannel(channel);
    if (record) {
        record->playing = true;
        record->sampleIndex = taken->index();
        record->sample = taken;
        record->is2D = true;
    }
    taken->setVolume(volume);
    // A loop count of 0 means repeat without end.
    if (loop)
        taken->setLoopCount(0);
    taken->start();
}

void SoundManager::start3DSample(int32_t owner, Sound* sound, const platform::AudioVector& position, bool loop,
                                 int32_t channel)
{
    PlayingSound* record = nullptr;
    if (owner != 0) {
        record = recordOf(owner);
        if (record && (record->playing || record->sampleIndex != -1))
            return;
    }
    int32_t volume;
    if (record) {
        // The record's volume already reflects the distance at creation. Zero marks a loop waiting
        // out of earshot, which must not occupy a sample.
        volume = record->currentVolume;
        if (volume == 0)
            return;
    } else {
        volume = sfxVolume_;
        loop = false; // nobody could stop it
    }
    // Speech uses the speech volume itself, in place of the value chosen above.
    if (channel == 1)
        volume = speechVolume_;

    // Used when no provider is open, no positional sample is free or linking fails. Marking the
    // record as flat tells updatePositionalSounds to steer its volume and pan. A refusal for a
    // full channel does not come this way: that sound is dropped.
    const auto playFlat = [&] {
        if (record)
            record->is2D = true;
        start2DSample(owner, sound, loop, channel);
    };
    if (!providerOpen_) {
        playFlat();
        return;
    }

    // The farthest sample of a full channel goes to any sound that has an owner.
    bool refused = false;
    SoundSample* taken = takeSample(
        pool3D_, channel, [this](const SoundSample& sample) { return distanceBetween(sample.position(), listener_); },
        [owner](const SoundSample&) { return owner != 0; }, refused);
    if (refused) {
        SOUND_WARNING(1348, "Too many sounds playing and this one has a low priority");
        return;
    }
    if (!taken) {
        SOUND_WARNING(1359, "No 3d sound samples available");
        playFlat();
        return;
    }

    detachRecords(*taken);
    taken->hold(sound);
    if (!sound->hasData()) {
        SOUND_WARNING(1400, "Couldn't load 3d sound file");
        return;
    }
    if (!taken->link()) {
        SOUND_WARNING(1379, "couldn't link 3d sound %s to 3d sample", sound->path().toNarrow().c_str());
        playFlat();
        return;
    }
    taken->setChannel(channel);
    if (record) {
        record->playing = true;
        record->sampleIndex = taken->index();
        record->sample = taken;
        record->is2D = false;
    }
    taken->setVolume(volume);
    // Distances come from the record, so a sound without an owner plays with those the sample
    // already has.
    if (record)
        taken->setDistances(record->maxDistance, record->minDistance);
    taken->setPosition(position.x, position.y, position.z);
    // The mixer has no Doppler shift: positional samples play without velocity.
    if (loop)
        taken->setLoopCount(0);
    taken->start();
}

void SoundManager::stopSound(int32_t owner)
{
    if (PlayingSound* record = recordOf(owner))
        stopRecord(*record);
}

void SoundManager::releaseSound(int32_t owner)
{
    for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
        if (it->owner == owner) {
            // The sample is stopped before the record is erased, because afterwards nothing would
            // link the owner to it. The loop returns at once since the iterator is no longer
            // valid.
            stopRecord(*it);
            sounds_.erase(it);
            return;
        }
    }
}

bool SoundManager::isSoundPlaying(int32_t owner) const
{
    const PlayingSound* record = findSound(owner);
    return record && record->playing;
}

void SoundManager::setSoundVolume(int32_t owner, int32_t percent)
{
    PlayingSound* record = recordOf(owner);
    if (!record)
        return;
    // The percentage applies to the channel volume: 50 percent of 50 gives 25. For a positional
    // sound on a flat sample, the next updatePositionalSounds replaces it with a value worked out
    // from baseVolume.
    record->currentVolume = truncateToInt(channelVolume(record->channel) * 0.01 * percent);
    if (record->playing && record->sample)
        record->sample->setVolume(record->currentVolume);
}

void SoundManager::setSoundPan(int32_t owner, float pan)
{
    PlayingSound* record = recordOf(owner);
    if (!record)
        return;
    record->pan = pan;
    if (record->playing && record->sample)
        record->sample->setPan(truncateToInt(pan));
}

void SoundManager::setSoundPosition(int32_t owner, float x, float y, float z, float vx, float vy, float vz)
{
    PlayingSound* record = recordOf(owner);
    if (!record)
        return;
    record->position = platform::AudioVector{x, y, z};
    record->velocity = platform::AudioVector{vx, vy, vz};
    // The sample moves at once, but the record's distance and pan, and the volume of a flat
    // sample, follow at the next updatePositionalSounds.
    if (record->playing && record->sample)
        record->sample->setPosition(x, y, z);
}

void SoundManager::setSoundDistances(int32_t owner, float maximum, float minimum)
{
    PlayingSound* record = recordOf(owner);
    if (!record)
        return;
    record->maxDistance = maximum;
    record->minDistance = minimum;
    // Flat samples have no distances of their own; for them the stored values take effect through
    // updatePositionalSounds.
    if (!record->is2D && record->sample)
        record->sample->setDistances(maximum, minimum);
}

void SoundManager::setSoundRate(int32_t owner, int32_t rate)
{
    PlayingSound* record = recordOf(owner);
    // The rate is not kept in the record, so a sound that is restarted does not get it back.
    if (record && record->playing && record->sample)
        record->sample->setRate(rate);
}

void SoundManager::setSoundLoop(int32_t owner, bool loop)
{
    PlayingSound* record = recordOf(owner);
    if (!record)
        return;
    // Also decides the record's future: once it is not playing, a record without the loop flag is
    // erased at the next update, while a looping one is kept for a restart.
    record->loop = loop;
    if (record->playing && record->sample)
        record->sample->setLoop(loop);
}

void SoundManager::restartSound(int32_t owner)
{
    if (PlayingSound* record = recordOf(owner))
        restartRecord(*record);
}

void SoundManager::restartRecord(PlayingSound& record)
{
    // A record whose sound ended by itself keeps its sample pointer and so is not restarted.
    // stopRecord and detachRecords clear the pointer, which makes the record eligible again.
    if (record.playing || record.sample)
        return;
    RefPtr<Sound> sound = soundCache.get(record.name);
    if (!sound)
        return;
    if (sound->isStereo())
        start2DSample(record.owner, sound.get(), record.loop, record.channel);
    else
        start3DSample(record.owner, sound.get(), record.position, record.loop, record.channel);
}

void SoundManager::pauseAll()
{
    stopAllSounds();
    // Sounds without an owner have no record linked to their sample, so stopping the records is
    // not enough; the pools are stopped as a whole.
    for (const std::unique_ptr<SoundSample>& sample : pool2D_)
        sample->stop();
    if (providerOpen_)
        for (const std::unique_ptr<SoundSample>& sample : pool3D_)
            sample->stop();
    setMusicOn(false);
}

void SoundManager::stopAllSounds()
{
    // The links need no reset because the records are dropped right after. A list that kept them
    // would hold pointers to stopped samples.
    for (PlayingSound& record : sounds_)
        if (record.playing && record.sample)
            record.sample->stop();
    sounds_.clear();
}

void SoundManager::onSampleDone(int32_t index, bool flat)
{
    for (PlayingSound& record : sounds_) {
        // flat selects the pool, as both are numbered from 0. The sample pointer is deliberately
        // left in place: restartRecord reads it as a sign that the sound ended on its own.
        if (record.sampleIndex == index && record.is2D == flat) {
            record.playing = false;
            record.sampleIndex = -1;
        }
    }
}

// Works in three passes: measure and weed out, restart the loops in range from the nearest
// outward, then steer positional sounds that play on flat samples. The order matters, because the
// later passes rely on the distances and the sorting of the earlier ones.
void SoundManager::updatePositionalSounds(const platform::AudioVector& listener)
{
    // The pan axis of world coordinates (x, y height, z).
    const float axis = 1.0f / std::sqrt(3.0f);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        PlayingSound& record = *it;
        const float dx = record.position.x - listener.x;
        const float dy = record.position.y - listener.y;
        const float dz = record.position.z - listener.z;
        record.distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A sound at the listener's own position has no side: it stays centred.
        record.pan = record.distance > 0 ? 64 + 32 * (axis * dx - axis * dy - axis * dz) / record.distance : 64;
        // A loop that leaves its range gives its sample back but keeps its record, so the second
        // pass can restart it. A sound that does not loop is erased just below.
        if (record.playing && record.positional && record.distance > record.maxDistance)
            stopRecord(record);
        if (!record.loop && !record.playing)
            it = sounds_.erase(it);
        else
            ++it;
    }

    // Nearest first, so that the closest sounds of the limited channel claim its three places in
    // the next pass.
    sounds_.sort([](const PlayingSound& a, const PlayingSound& b) { return a.distance < b.distance; });

    int32_t limitedPlaying = 0;
    for (PlayingSound& record : sounds_) {
        if (!record.playing && record.distance < record.maxDistance && record.positional && record.loop &&
            limitedPlaying < kChannelLimit) {
            // A loop created out of range has a currentVolume of 0, with which the start methods
            // would refuse it.
            record.currentVolume = record.baseVolume;
            restartRecord(record);
        }
        if (record.playing && record.channel == kLimitedChannel) {
            ++limitedPlaying;
            // Counted in order of distance, the fourth and later playing sounds of channel 5 are
            // stopped.
            if (limitedPlaying > kChannelLimit)
                stopRecord(record);
        }
    }

    for (PlayingSound& record : sounds_) {
        // Positional samples got their position and distances from start3DSample; a flat sample
        // knows neither, so both volume and pan are set here.
        if (!record.playing || !record.positional || !record.is2D || !record.sample)
            continue;
        record.currentVolume = attenuatedVolume(record.baseVolume, record.minDistance, record.distance);
        record.sample->setVolume(record.currentVolume);
        record.sample->setPan(truncateToInt(record.pan));
    }
}

// --- providers and listener -------------------------------------------------

void SoundManager::enumerate3DProviders()
{
    providerNames_.clear();
    providerIndices_.clear();
    std::fill(std::begin(providerTable_), std::end(providerTable_), 0);
    // Entry 0 exists even without a mixer, so the list is not empty and index 0 can stand for no
    // provider.
    providerNames_.push_back(WideString("No 3D Sound"));
    providerIndices_.push_back(0);
    platform::AudioMixer* m = mixer();
    if (!m)
        return;
    for (int32_t i = 1; i < providerTableSize && i - 1 < m->providerCount(); ++i) {
        const std::string name = m->providerName(i - 1);
        if (name.empty())
            break;
        // Table indices are the mixer's numbers plus one, leaving 0 to mean an unused slot;
        // select3DProvider subtracts the one again.
        providerTable_[i] = i;
        // An open provider is known to open; closing it would take its samples away.
        bool opens = providerOpen_;
        if (!opens && m->openProvider(i - 1)) {
            m->closeProvider();
            opens = true;
        }
        // Providers that do not open are left out, so list positions and provider indices can
        // drift apart. If provider 1 fails and 2 opens, position 1 holds index 2.
        if (opens) {
            providerNames_.push_back(WideString::fromUtf8(name.c_str()));
            providerIndices_.push_back(i);
        }
    }
}

// Turns the provider index back into a list position through providerIndices_: with indices 0 and
// 2 listed, index 2 is at position 1. An index that is not listed is returned unchanged.
int32_t SoundManager::getSelectedProviderPosition() const
{
    for (size_t i = 0; i < providerIndices_.size(); ++i)
        if (providerIndices_[i] == providerIndex_)
            return static_cast<int32_t>(i);
    return providerIndex_;
}

int32_t SoundManager::findProvider(const WideString& name) const
{
    int32_t found = -1;
    // The case mode is a process-wide counter, so it must be put back on leaving. That is why the
    // loop breaks out instead of returning from inside.
    --WideString::caseSensitivity;
    for (size_t i = 0; i < providerNames_.size(); ++i) {
        if (providerNames_[i].compare(name) == 0) {
            found = providerIndices_[i];
            break;
        }
    }
    ++WideString::caseSensitivity;
    return found;
}

bool SoundManager::select3DProvider(int32_t index)
{
    // The current provider is closed before the new index is even checked, so a failed selection
    // leaves none open.
    close3DProvider();
    // Covers both index 0, "No 3D Sound", and the -1 that findProvider gives for an unknown name.
    if (index < 1)
        return false;
    platform::AudioMixer* m = mixer();
    if (!m)
        return false;
    // The bound is tested first because the table is read with this index.
    if (index >= providerTableSize || providerTable_[index] == 0 || !m->openProvider(providerTable_[index] - 1)) {
        close3DProvider();
        SOUND_WARNING(1667, "3D provider %d could not be opened", index);
        return false;
    }
    // Set before the pool is filled so that close3DProvider closes the provider again if no sample
    // can be made.
    providerOpen_ = true;
    providerIndex_ = index;
    for (int32_t i = 0; i < poolSize; ++i) {
        std::unique_ptr<SoundSample> sample = SoundSample::create3D(i, *m);
        if (!sample)
            break;
        pool3D_.push_back(std::move(sample));
    }
    // Hands the known position to the new provider and runs a positional update, which can start
    // waiting loops on the samples just created. This is why it follows the filling of the pool.
    setListenerPosition(listener_.x, listener_.y, listener_.z);
    if (pool3D_.empty()) {
        close3DProvider();
        SOUND_WARNING(1694, "no 3d samples allocated");
        return false;
    }
    return true;
}

void SoundManager::close3DProvider()
{
    for (PlayingSound& record : sounds_) {
        // Flat sounds are stopped here too. Loops keep their records and can be restarted by the
        // next positional update; the others are erased by it.
        if (record.playing)
            stopRecord(record);
        // A record whose sound ended keeps its sample; that sample is about to go.
        if (record.sample && record.sample->isPositional())
            record.sample = nullptr;
    }
    for (const std::unique_ptr<SoundSample>& sample : pool3D_)
        sample->stop();
    // The samples were created through the provider, so they are destroyed before it is closed.
    pool3D_.clear();
    if (providerOpen_) {
        if (platform::AudioMixer* m = mixer())
            m->closeProvider();
        providerOpen_ = false;
        providerIndex_ = 0;
    }
}

void SoundManager::setListenerPosition(float x, float y, float z)
{
    const platform::AudioVector position{x, y, z};
    updatePositionalSounds(position);
    // An open provider implies a driver, because uninit closes the provider before it drops
    // driver_.
    if (providerOpen_) {
        platform::AudioListener listener;
        listener.position = position;
        listener.face = platform::AudioVector{1, -1, 1};
        listener.up = platform::AudioVector{1, 1, 1};
        driver_->mixer().setListener(listener);
    }
    listener_ = position;
}

} // namespace halcyx
