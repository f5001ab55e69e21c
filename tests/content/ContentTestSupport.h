#pragma once
// What the content tests share: a fixture that reads pictures from the build's
// generated data folder, and a bare entity world for loading entity files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/string/WideString.h"
#include "tests/support/TestPaths.h"

namespace kyvcontenttest {

// The sprite opened by name through the file manager, as the map's sprite table opens it, with its pictures
// when asked; null when absent or unreadable.
inline halcyx::RefPtr<halcyx::Sprite> openSprite(const halcyx::WideString& name, bool pictures)
{
    halcyx::BIStream in(halcyx::fileManager.open(name, halcyx::openRead).detach(), false);
    if (!in.good())
        return nullptr;
    auto loaded = halcyx::makeRef<halcyx::Sprite>(name);
    return (pictures ? loaded->readWithImages(in) : loaded->read(in)) ? loaded : nullptr;
}

// Pictures and files come from the generated data folder's core.
class DataFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    void SetUp() override { halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str())); }
    // The picture of the name through the proxy cache, as the game asks for it.
    static halcyx::RefPtr<halcyx::Image> picture(const std::string& name)
    {
        return halcyx::imageProxyCache.getProxy(halcyx::WideString::fromUtf8(name.c_str()), 0);
    }
};

// An entity world of its own map and table at a fixed time, current while it lives.
class ContentEntityWorld : public kyv::EntityWorld {
public:
    ContentEntityWorld()
    {
        map.reset();
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return 1.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    kyv::EntityTable table;
    halcyx::MapManager map;
};

} // namespace kyvcontenttest
