#pragma once
// A small world for the entity tests: a map with a 3 x 3 region grid, an
// entity table, a world time and frame number the test sets, and sprite
// files served from memory under their names.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/sprite/Sprite.h"

namespace entitytest {

// Serves the files it holds (by exact name) from memory.
class MemoryDevice : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const auto found = files.find(std::string(path.c_str()));
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(found->second));
    }
    std::map<std::string, halcyx::String> files;
};

// The bytes of a sprite file holding the sprite.
inline halcyx::String spriteFileBytes(halcyx::Sprite& sprite)
{
    halcyx::RefPtr<halcyx::StringFile> file =
        halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    EXPECT_TRUE(sprite.write(out));
    return file->text();
}

class TestWorld : public kyv::EntityWorld {
public:
    TestWorld()
    {
        map.reset();
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return time; }
    int32_t entityFrameNumber() const override { return frame; }
    halcyx::MapManager& entityMap() override { return map; }

    float time = 1.0f;
    int32_t frame = 0;
    // The table outlives the map, so the map lets go of the entities before they are deleted.
    kyv::EntityTable table;
    halcyx::MapManager map;
};

class EntityWorldTest : public ::testing::Test {
protected:
    EntityWorldTest()
    {
        device = halcyx::RefPtr<MemoryDevice>::adopt(new MemoryDevice);
        halcyx::fileManager.addDevice(device.get());
        world = std::make_unique<TestWorld>();
    }
    ~EntityWorldTest() override
    {
        world.reset();
        halcyx::fileManager.removeDevice(device.get());
    }
    // Offers the sprite under its name.
    void serveSprite(halcyx::Sprite& sprite) { device->files[sprite.getName().toUtf8()] = spriteFileBytes(sprite); }

    halcyx::RefPtr<MemoryDevice> device;
    std::unique_ptr<TestWorld> world;
};

} // namespace entitytest
