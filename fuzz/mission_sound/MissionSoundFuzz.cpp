// Feeds arbitrary bytes to the world as a mission sound file: the file is
// loaded, the ambient sets and the music settings are built from it, and
// 100 ticks of ambience and music run on the offline mixer (sounds and music
// from the built content), the listener walking across the map and through
// the mission's zones. Nothing may crash, hang or read out of bounds,
// whatever counts, names, positions and times the file holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzWorlds.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sound/SoundManager.h"

using namespace kyv;

namespace {

constexpr const char* kSoundFileName = "fuzz/mission_sound.txt";

// Serves the input as the one mission sound file.
class InputFile : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        if (std::string(path.c_str()) != kSoundFileName)
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(
            new halcyx::StringFile(halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))));
    }
    bool exists(const halcyx::String& path) override { return std::string(path.c_str()) == kSoundFileName; }

    std::string bytes;
};

InputFile& inputFile()
{
    static const halcyx::RefPtr<InputFile> device = [] {
        halcyx::RefPtr<InputFile> made = halcyx::RefPtr<InputFile>::adopt(new InputFile);
        halcyx::fileManager.addDevice(made.get());
        halcyx::soundManager.useOfflineMixer(true);
        halcyx::soundManager.init();
        return made;
    }();
    return *device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::useBuiltContent();
    fuzzing::releaseWorldAtExit();
    InputFile& input = inputFile();
    input.bytes.assign(reinterpret_cast<const char*>(data), size);
    halcyx::soundManager.setShuffleSeed(static_cast<uint32_t>(size));

    World::current = std::make_unique<World>();
    World& world = *World::current;
    world.reset();
    WorldZone yard;
    yard.name = halcyx::WideString("yard");
    yard.minimum = halcyx::Vector3(0.0f, 0.0f, 0.0f);
    yard.maximum = halcyx::Vector3(24.0f, 16.0f, 24.0f);
    yard.soundZone = 1;
    world.zones.push_back(yard);

    world.loadMissionSoundFile(halcyx::WideString(kSoundFileName));
    world.loadAmbientSoundTable();
    world.loadAmbientMusicSettings();

    std::vector<int16_t> mix(2 * 3087);
    for (int32_t tick = 1; tick <= 100; ++tick) {
        const float step = static_cast<float>(tick);
        halcyx::soundManager.setListenerPosition(step * 0.5f - 10.0f, 1.0f, step * 0.3f);
        world.worldTime = step * 0.07f * 20.0f;
        world.gameTimeMs = static_cast<int64_t>(tick) * 3600000 / 10;
        world.battleMusicWeights[7] = (tick / 20) % 2 == 0 ? 0.0f : 5.0f;
        world.updateAmbience();
        halcyx::soundManager.getDigitalDriver()->render(mix.data(), 3087);
        halcyx::soundManager.poll();
    }
    halcyx::soundManager.stopAllSounds();
    halcyx::soundManager.stopMusic(false);
    World::current.reset();
    return 0;
}
