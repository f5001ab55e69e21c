// Sounds loaded by name through the proxy cache: one sound per name until it
// is evicted, the budget, retries after a failed load, what a file's header
// tells, and decoding whole files to PCM.
#include <gtest/gtest.h>

#include <cstring>

#include "SoundTestSupport.h"
#include "halcyx/sound/Sound.h"
#include "halcyx/sound/SoundCache.h"
#include "halcyx/sound/SoundDecode.h"
#include "platform/audio/AudioFile.h"

namespace halcyx::test {
namespace {

using SoundCacheTest = SoundTest;

// The repeated byte marks a file's version: a test reads data()[0] to learn which one was loaded.
// Such bytes carry no audio header, and the cache accepts them all the same.
fixtures::Bytes filled(size_t size, uint8_t value)
{
    return fixtures::Bytes(size, value);
}

TEST_F(SoundCacheTest, OneSoundPerNameUntilEvictedThenLoadedAgain)
{
    // Any two of the 60-byte files make 120 bytes, over the budget of 100, so one sound fits at a
    // time.
    SoundCache cache(100);
    writeFile("a.wav", filled(60, 'a'));
    writeFile("b.wav", filled(60, 'b'));
    writeFile("c.wav", filled(60, 'c'));

    // Holding this reference through the test keeps the first sound's address in use, so a later
    // load cannot land on it and pass for the same object.
    RefPtr<Sound> first = cache.get(WideString("a.wav"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 60);
    EXPECT_EQ(first->extension().toUtf8(), ".wav");
    // Loaded once: a changed file is not read again while the sound is cached.
    writeFile("a.wav", filled(60, 'A'));
    EXPECT_EQ(cache.get(WideString("a.wav")).get(), first.get());
    EXPECT_EQ(cache.proxyCount(), 1u);
    EXPECT_EQ(cache.bytesInUse(), 60u);

    // B's request evicts A, C's evicts B; A loads again and evicts C.
    ASSERT_TRUE(cache.get(WideString("b.wav")));
    // Eviction drops only the sound. The proxy stays findable by name with a null resource, and a
    // later request fills it again.
    EXPECT_EQ(cache.findProxy(WideString("a.wav"))->resource(), nullptr);
    ASSERT_TRUE(cache.get(WideString("c.wav")));
    EXPECT_EQ(cache.findProxy(WideString("b.wav"))->resource(), nullptr);
    RefPtr<Sound> again = cache.get(WideString("a.wav"));
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), first.get());
    // The capital letter shows that the file was read anew after the eviction.
    EXPECT_EQ(again->data()[0], 'A');
    EXPECT_EQ(cache.findProxy(WideString("c.wav"))->resource(), nullptr);
    // The budget counts what the cache itself holds: 60 bytes, not 120, although the first sound
    // is still alive through the test's reference.
    EXPECT_EQ(cache.bytesInUse(), 60u);
    // The evicted sound lives on for whoever still holds it.
    EXPECT_EQ(first->data()[0], 'a');
}

TEST_F(SoundCacheTest, TenMebibytesStayLoadedExceptOneLargerSoundUntilTheNextLoad)
{
    ASSERT_EQ(SoundCache::SoundBudget, 10485760u);
    ASSERT_EQ(soundCache.budget(), SoundCache::SoundBudget);
    // Ten pieces make 10,000,000 bytes and fit into 10,485,760; the eleventh would make
    // 11,000,000, so one piece has to go.
    constexpr size_t kPiece = 1000000;
    for (int i = 0; i < 11; ++i)
        writeFile("piece" + std::to_string(i) + ".wav", filled(kPiece, static_cast<uint8_t>(i)));
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(soundCache.get(WideString::fromUtf8(("piece" + std::to_string(i) + ".wav").c_str())));
        EXPECT_LE(soundCache.bytesInUse(), SoundCache::SoundBudget);
    }
    // Each piece was requested once, in order, so piece0 is the one unused for longest and makes
    // room for piece10.
    EXPECT_EQ(soundCache.findProxy(WideString("piece0.wav"))->resource(), nullptr);
    EXPECT_NE(soundCache.findProxy(WideString("piece10.wav"))->resource(), nullptr);
    EXPECT_EQ(soundCache.bytesInUse(), 10 * kPiece);

    // A sound larger than the whole budget still loads. It pushes out the ten pieces and leaves
    // bytesInUse above the budget.
    constexpr size_t kLarge = 11000000;
    writeFile("large.wav", filled(kLarge, 1));
    ASSERT_TRUE(soundCache.get(WideString("large.wav")));
    EXPECT_EQ(soundCache.bytesInUse(), kLarge);
    EXPECT_NE(soundCache.findProxy(WideString("large.wav"))->resource(), nullptr);
    // The large sound had evicted piece3, so this is a real load. It brings the cache back within
    // its budget by evicting the large sound.
    ASSERT_TRUE(soundCache.get(WideString("piece3.wav")));
    EXPECT_EQ(soundCache.findProxy(WideString("large.wav"))->resource(), nullptr);
    EXPECT_EQ(soundCache.bytesInUse(), kPiece);
}

TEST_F(SoundCacheTest, AFileThatCannotBeReadIsTriedAgainAtTheNextRequest)
{
    // With a budget of 0 any sound with data is over the limit, yet the request must still return
    // it.
    SoundCache cache(0);
    EXPECT_FALSE(cache.get(WideString("late.wav")));
    // The failed load leaves a proxy without a sound. The second request reuses it, which is why
    // the count below is still 1.
    ASSERT_NE(cache.findProxy(WideString("late.wav")), nullptr);
    EXPECT_EQ(cache.bytesInUse(), 0u);
    writeLevel("late.wav", 1, 100);
    RefPtr<Sound> sound = cache.get(WideString("late.wav"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->path().toUtf8(), "late.wav");
    EXPECT_EQ(cache.proxyCount(), 1u);
}

TEST_F(SoundCacheTest, TheHeaderTellsPcmAndStereo)
{
    const auto tone = fixtures::sine(2, 22050, 2000, 440, 8000);
    const fixtures::Bytes adpcm = fixtures::encodeAudio("adpcm_ima_wav", "wav", 2, 22050, tone);
    // An empty encoding would be written as an empty file, and the adpcm case would then fail for
    // a misleading reason.
    ASSERT_FALSE(adpcm.empty());
    writeLevel("stereo.wav", 2, 100);
    writeLevel("mono.wav", 1, 100);
    writeFile("adpcm.wav", adpcm);
    writeFile("empty.wav", {});
    writeFile("noise.raw", filled(300, 0x5a));
    // The plays column is separate from pcmWav because pcm() also decodes: the ADPCM file is no
    // PCM WAV but still yields PCM.
    struct Case {
        const char* name;
        bool pcmWav;
        bool stereo;
        bool plays;
    } const cases[] = {
        {"stereo.wav", true, true, true},   {"mono.wav", true, false, true},    {"adpcm.wav", false, true, true},
        {"empty.wav", false, false, false}, {"noise.raw", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sound> sound = soundCache.get(WideString(c.name));
        ASSERT_TRUE(sound);
        // This holds for empty.wav too: a loaded file of zero bytes has data and a non-null
        // pointer, unlike a cleared sound.
        EXPECT_TRUE(sound->hasData());
        EXPECT_NE(sound->data(), nullptr);
        EXPECT_EQ(sound->isPcmWav(), c.pcmWav);
        EXPECT_EQ(sound->isStereo(), c.stereo);
        EXPECT_EQ(sound->pcm() != nullptr, c.plays);
    }
    EXPECT_EQ(soundCache.get(WideString("empty.wav"))->size(), 0);
    EXPECT_EQ(soundCache.get(WideString("noise.raw"))->extension().toUtf8(), ".raw");
    // The cache hands out its own object, so clear() empties the sound for other holders as well.
    // SetUp evicts it before the next test.
    RefPtr<Sound> cleared = soundCache.get(WideString("mono.wav"));
    cleared->clear();
    EXPECT_EQ(cleared->data(), nullptr);
    EXPECT_EQ(cleared->size(), 0);
    EXPECT_TRUE(cleared->extension().isEmpty());
}

TEST_F(SoundCacheTest, WholeFilesDecodeToPcmWav)
{
    const auto tone = fixtures::sine(1, 22050, 4000, 440, 8000);
    const fixtures::Bytes pcm = fixtures::pcm16Wav(1, 22050, tone);
    writeFile("plain.wav", pcm);
    writeFile("packed.wav", fixtures::encodeAudio("adpcm_ima_wav", "wav", 1, 22050, tone));
    writeFile("music.mp3", fixtures::encodeAudio("libmp3lame", "mp3", 1, 22050, tone));
    writeFile("noise.wav", filled(300, 0x5a));

    const auto plain = decodeSoundFile(WideString("plain.wav"));
    ASSERT_TRUE(plain);
    // A file that is PCM WAV already comes back byte for byte.
    EXPECT_EQ(*plain, pcm);
    for (const char* name : {"packed.wav", "music.mp3"}) {
        SCOPED_TRACE(name);
        const auto decoded = decodeSoundFile(WideString(name));
        ASSERT_TRUE(decoded);
        const platform::AudioFileInfo info = platform::inspectAudioFile(decoded->data(), decoded->size());
        EXPECT_EQ(info.kind, platform::AudioFileKind::pcmWav);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.sampleRate, 22050);
        // 4000 mono samples of 2 bytes make 8000 bytes, and the WAV header comes on top. Codecs
        // work in blocks and may pad the end, so only a lower bound is checked.
        EXPECT_GT(decoded->size(), 4000u * 2);
    }
    // Undecodable content and a missing file both give an empty result; the .wav extension does
    // not help the first.
    EXPECT_FALSE(decodeSoundFile(WideString("noise.wav")));
    EXPECT_FALSE(decodeSoundFile(WideString("missing.wav")));
}

} // namespace
} // namespace halcyx::test
