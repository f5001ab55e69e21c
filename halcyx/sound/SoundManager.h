#pragma once
// The engine's sound service: the digital driver (the system's sound output,
// or the offline mixer), pools of flat and positional samples, sound effects
// by file name and owner id with per-channel limits, music as a stream with
// fades and the main-menu and world-map track alternation, shuffled custom
// mp3 tracks, the positional providers and the listener. As an event device
// it is polled once per frame: the poll hands the mixer's end notices to
// their handlers, drives the music and, once a second, the distance
// bookkeeping of positional sounds.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "halcyx/event/EventDevice.h"
#include "halcyx/file/File.h"
#include "halcyx/math/Random.h"
#include "halcyx/sound/PlayingSound.h"
#include "halcyx/sound/SoundSample.h"
#include "halcyx/string/WideString.h"
#include "platform/audio/AudioDevice.h"

namespace halcyx {

class Sound;

class SoundManager : public EventDevice {
public:
    // At most this many samples in each pool.
    static constexpr int32_t poolSize = 15;
    // Entries of the provider table (entry 0 stands for "no provider").
    static constexpr int32_t providerTableSize = 32;
    // Music fades move the level this far per poll.
    static constexpr int32_t fadeStep = 2;
    // Silence after an alternating track before the next one starts.
    static constexpr uint64_t trackGapMs = 40000;

    SoundManager();
    ~SoundManager() override;

    // Start-up and shut-down.
    // Opens the driver, the flat pool, the provider lists and the named
    // positional provider, and registers for polling; false when sound is not available.
    bool init();
    // Closes everything init opened.
    void uninit();
    // The next init opens the offline mixer (pulled by its render) instead of the sound output.
    void useOfflineMixer(bool offline) { offline_ = offline; }
    // Polled once per frame; produces no events.
    bool poll() override;
    // The digital driver (null before init).
    platform::AudioDevice* getDigitalDriver() const { return driver_.get(); }

    // Music.
    // Plays a track of the music folder (or, with random music, a custom track).
    void playMusic(const WideString& name, int32_t loops, int32_t startMs);
    // Plays a custom mp3 track picked by the shuffle generator.
    void playRandomTrack();
    // True while the music stream plays.
    bool isMusicPlaying() const;
    // Position of the music stream in ms, -1 without a stream.
    int32_t getMusicPosition() const;
    // Deferred: fades the music out; otherwise pauses the stream at once.
    void stopMusic(bool deferred);
    // Lets the paused music go on, fading back in to the music volume.
    void resumeMusic();
    // Music wanted or not.
    void setMusicOn(bool on);
    // Pauses everything, or switches the music on again.
    void setMusicPaused(bool paused);
    // Main-menu track alternation on or off.
    void setPlaylistMode(bool on);
    // True while the main-menu track alternation (the automatic background-music playlist) is on.
    bool isPlaylistMode() const { return menuMusic_; }
    // World-map track alternation on or off.
    void setWorldMapMode(bool on);
    // Seeds the sound generator (start-up seeds it from the time).
    void setShuffleSeed(uint32_t seed) { soundRandom_.seed = seed; }
    // The generator of everything that changes only what is heard: the shuffle
    // of custom tracks, sound variants, ambience and music. It never feeds the
    // world's state, so each peer may draw from it as it likes.
    halcyx::Random& soundRandom() { return soundRandom_; }
    // The entry of `count` custom tracks that a shuffle value picks (the count
    // kept to 16 bits; the first entry when that leaves none).
    static size_t shufflePick(uint32_t seed, size_t count);
    // Shuffled custom tracks instead of named music.
    void setRandomMusic(bool random) { randomMusic_ = random; }
    bool isRandomMusic() const { return randomMusic_; }
    // The folder of custom tracks (kept only when the file manager can list it).
    void setMp3Folder(const WideString& folder);
    const WideString& getMp3Folder() const { return customMusicFolder_; }

    // Volumes, 0..100.
    void setMusicVolume(int32_t volume);
    int32_t getMusicVolume() const { return musicVolume_; }
    // Stored for sounds started afterwards (all channels but 1).
    void setSfxVolume(int32_t volume);
    int32_t getSfxVolume() const { return sfxVolume_; }
    // Stored for sounds started afterwards (channel 1).
    void setSpeechVolume(int32_t volume);
    int32_t getSpeechVolume() const { return speechVolume_; }
    // The driver's master volume.
    void setMasterVolume(int32_t volume);
    int32_t getMasterVolume() const { return masterVolume_; }
    // The level of the music stream, 0..music volume (the fade primitive).
    void setStreamVolume(int32_t level);

    // Sounds (owner 0 means none).
    // Plays a sound flat; a new sound of an owner cuts off the owner's previous one.
    void playSound(int32_t owner, const WideString& name, bool loop, int32_t channel);
    // Plays a sound at a world position.
    void playSound3D(int32_t owner, const WideString& name, float x, float y, float z, float vx, float vy, float vz,
                     float minDistance, float maxDistance, bool loop, int32_t channel);
    // Stops the owner's sound; its record stays.
    void stopSound(int32_t owner);
    // Stops the owner's sound and forgets its record.
    void releaseSound(int32_t owner);
    // True while a sample plays the owner's sound.
    bool isSoundPlaying(int32_t owner) const;
    // The owner's volume as a percentage of its channel's volume.
    void setSoundVolume(int32_t owner, int32_t percent);
    // The owner's pan (0..128).
    void setSoundPan(int32_t owner, float pan);
    // The owner's position and velocity.
    void setSoundPosition(int32_t owner, float x, float y, float z, float vx, float vy, float vz);
    // The owner's distances.
    void setSoundDistances(int32_t owner, float maximum, float minimum);
    // The owner's playback rate in frames per second.
    void setSoundRate(int32_t owner, int32_t rate);
    // The owner's looping.
    void setSoundLoop(int32_t owner, bool loop);
    // Starts the owner's stopped sound again.
    void restartSound(int32_t owner);
    // Stops every sound and sample and fades the music out.
    void pauseAll();
    // Stops every sound and forgets every record.
    void stopAllSounds();

    // Positional providers and the listener.
    // Lists "No 3D Sound" and every provider that opens.
    void enumerate3DProviders();
    // The listed names (a copy).
    std::vector<WideString> getProviderNames() const { return providerNames_; }
    // Position of the open provider in the list (its table index when not listed).
    int32_t getSelectedProviderPosition() const;
    // Table index of the listed provider of that name (any case); -1 when none.
    int32_t findProvider(const WideString& name) const;
    // Opens the provider of the table index with its pool; true when it has positional samples.
    bool select3DProvider(int32_t index);
    // Stops and releases the positional samples and closes the provider.
    void close3DProvider();
    // Moves the listener and updates the positional sounds.
    void setListenerPosition(float x, float y, float z);
    // Stops, restarts and attenuates positional sounds for a listener position.
    void updatePositionalSounds(const platform::AudioVector& listener);

    // Called when a sample has played to its end: its records stop playing.
    void onSampleDone(int32_t index, bool flat);

    // Inspection.
    // The records in list order.
    const std::list<PlayingSound>& playingSounds() const { return sounds_; }
    // The record of an owner (the first in list order), or null.
    const PlayingSound* findSound(int32_t owner) const;
    // The flat and the positional pool.
    const std::vector<std::unique_ptr<SoundSample>>& samples2D() const { return pool2D_; }
    const std::vector<std::unique_ptr<SoundSample>>& samples3D() const { return pool3D_; }
    // True while a positional provider is open.
    bool isProviderOpen() const { return providerOpen_; }
    // The table index of the open provider, 0 when none.
    int32_t providerIndex() const { return providerIndex_; }
    // The listener's position.
    const platform::AudioVector& listener() const { return listener_; }
    // Music state: level, fade (0 none, 1 in, 2 out), wanted, pending track, file of the stream.
    int32_t streamVolume() const { return streamVolume_; }
    int32_t fadeState() const { return fadeState_; }
    bool isMusicOn() const { return musicOn_; }
    const WideString& pendingTrack() const { return pendingTrack_; }
    const WideString& streamPath() const { return streamPath_; }
    // The time after which the next alternating track may start.
    uint64_t nextTrackTime() const { return nextTrackTime_; }

private:
    platform::AudioMixer* mixer() const { return driver_ ? &driver_->mixer() : nullptr; }
    int32_t channelVolume(int32_t channel) const { return channel == 1 ? speechVolume_ : sfxVolume_; }
    PlayingSound* recordOf(int32_t owner);
    // Takes the sample off the records it plays, as its end notice would.
    void detachRecords(const SoundSample& sample);
    // Stops a record's sample and clears its sample, index and playing flag.
    void stopRecord(PlayingSound& record);
    // Appends the record, or overwrites the owner's record in place (stopping it first).
    PlayingSound& storeRecord(const PlayingSound& record);
    void start2DSample(int32_t owner, Sound* sound, bool loop, int32_t channel);
    void start3DSample(int32_t owner, Sound* sound, const platform::AudioVector& position, bool loop, int32_t channel);
    void restartRecord(PlayingSound& record);
    void openDirectSoundDriver();
    // Opens a file as the music stream (loop count, end callback, start position) and starts it.
    bool openMusicStream(RefPtr<File> file, const WideString& path, int32_t loops, int32_t startMs);
    void closeMusicStream();
    void onMusicStreamEnd();
    // A custom track the decoder may read: extension "mp3" and no folder on disk.
    bool isPlayableCustomTrack(const WideString& path) const;
    WideString alternatingTrack(const char* stem);

    // Settings and music state.
    bool menuMusic_ = false;
    bool worldMapMusic_ = false;
    uint64_t nextTrackTime_ = 0;
    bool musicOn_ = true;
    bool trackEnded_ = false;
    uint64_t nextPositionalUpdate_ = 0;
    halcyx::Random soundRandom_;
    bool randomMusic_ = false;
    WideString musicFolder_;
    WideString customMusicFolder_;
    WideString pendingTrack_;
    int32_t pendingLoops_ = 1;
    int32_t streamVolume_ = 100;
    int32_t fadeState_ = 0;
    int32_t musicVolume_ = 100;
    int32_t speechVolume_ = 100;
    int32_t sfxVolume_ = 100;
    int32_t masterVolume_ = 100;
    platform::AudioVector listener_{};
    int32_t providerIndex_ = 0;
    std::vector<WideString> providerNames_;
    std::vector<int32_t> providerIndices_;

    // The driver and what lives on it; the pools go before the driver.
    bool offline_ = false;
    std::unique_ptr<platform::AudioDevice> driver_;
    platform::StreamId musicStream_ = -1;
    WideString streamPath_;
    bool providerOpen_ = false;
    int32_t providerTable_[providerTableSize] = {}; // mixer provider number + 1; 0 when empty
    std::vector<std::unique_ptr<SoundSample>> pool2D_;
    std::vector<std::unique_ptr<SoundSample>> pool3D_;
    std::list<PlayingSound> sounds_;
    bool alternateTrack_ = false;
    bool registered_ = false;
};

// The one sound manager of the process.
extern SoundManager soundManager;

} // namespace halcyx
