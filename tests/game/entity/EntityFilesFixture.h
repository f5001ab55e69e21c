#pragma once
// A world for the entity and character file tests: an entity table, a map,
// content files served from and written to memory, the player messages
// printed, and two test classes registered with the process-wide registry:
// an item with a quantity and an actor that keeps its change list, hand
// slots and carried items.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/AttributeChanges.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MultiplayerItemTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"

namespace filetest {

// An item with a stack quantity, stored as a property.
class TestItem : public kyv::Entity {
public:
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<TestItem>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("TestItem"); }
        int32_t kind() const override { return 1; }
    };
    static inline const Type type;

    int32_t getQuantity() override { return quantity; }
    void setQuantity(int32_t value) override { quantity = value; }
    void describeProperties(kyv::EntityStream& stream) override
    {
        kyv::Entity::describeProperties(stream);
        stream.intProperty("quantity", quantity, 1, 3, 0);
        if (stream.mode() == kyv::EntityStream::Read)
            legacySeen = legacySeen || kyv::EntityReadFlags::legacyEntityFormat;
    }
    // Set once a block was read in the legacy format.
    static inline bool legacySeen = false;
    // Its own record: the entity's, then the quantity.
    void stream(StreamContext& context) override
    {
        kyv::Entity::stream(context);
        if (context.output != nullptr)
            context.output->writeInt(quantity);
        else if (context.input != nullptr)
            quantity = context.input->readInt();
    }
    const kyv::Entity::ClassType& getClassType() override { return type; }

    int32_t quantity = 1;
};

// An actor that keeps what it is given.
class TestActor : public kyv::Entity {
public:
    class Type : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<TestActor>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString(kyv::CharacterActorClass); }
        int32_t kind() const override { return 1; }
    };
    static inline const Type type;
    // Every actor refuses the items offered to it (equipItem and addItem answer a failure).
    static inline bool refuseItems = false;
    // Every actor refuses change lists.
    static inline bool refuseChanges = false;

    bool isActor() override { return true; }
    int32_t getQuantity() override { return 1; }
    // Every actor's value in points (0 unless a test sets it).
    static inline int32_t pointValue = 0;
    int32_t getValueBase() override { return pointValue; }
    kyv::AttributeChanges* getAttributeChanges() override { return hasChanges ? &changes : nullptr; }
    bool applyAttributeChanges(const kyv::AttributeChanges& applied, bool announce) override
    {
        changes = applied;
        appliedWith = announce;
        return !refuseChanges;
    }
    kyv::UseResult equipItem(kyv::EntityHandle item, kyv::EntityHandle&, int32_t slot, bool) override
    {
        if (refuseItems)
            return kyv::UseResult(kyv::Reason::CannotDoThat);
        slots[static_cast<size_t>(slot)] = item;
        return kyv::UseResult();
    }
    kyv::UseResult addItem(kyv::EntityHandle item, kyv::EntityHandle&, int32_t count, bool) override
    {
        if (refuseItems)
            return kyv::UseResult(kyv::Reason::CannotDoThat);
        items.push_back(item);
        addedCounts.push_back(count);
        return kyv::UseResult();
    }
    kyv::EntityHandle placeItem(int32_t slot) override { return slots[static_cast<size_t>(slot)]; }
    void listItems(std::vector<kyv::EntityHandle>& out) override { out = items; }
    void postLoad() override
    {
        kyv::Entity::postLoad();
        loadedAsCharacter = kyv::isCharacterLoad();
    }
    const kyv::Entity::ClassType& getClassType() override { return type; }

    bool hasChanges = true;
    kyv::AttributeChanges changes;
    bool appliedWith = false;
    std::array<kyv::EntityHandle, 3> slots{};
    std::vector<kyv::EntityHandle> items;
    std::vector<int32_t> addedCounts;
    bool loadedAsCharacter = false;
};

// The items a character may carry in these tests (the process-wide table is read once).
inline const char* const allowedKnife = "entities/items/knife.ent";
inline const char* const allowedAmmo = "entities/items/ammo.ent";
inline const char* const forbiddenItem = "entities/items/rocket.ent";

// Content files in memory: reads answer the files held, writes land in
// files as they are made; every opened name is recorded.
class MemoryFiles : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode mode) override
    {
        const std::string name = path.c_str();
        opened.push_back(name);
        if ((mode & halcyx::openWrite) != 0) {
            auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
            written[name] = file;
            return file;
        }
        const auto found = files.find(name);
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(found->second));
    }
    // The bytes last written to a name (empty when none).
    std::string writtenBytes(const std::string& name) const
    {
        const auto found = written.find(name);
        if (found == written.end())
            return std::string();
        const halcyx::String& text = found->second->text();
        return std::string(text.c_str(), text.length());
    }
    // Opens of one name.
    int openCount(const std::string& name) const
    {
        int count = 0;
        for (const std::string& each : opened)
            count += each == name ? 1 : 0;
        return count;
    }

    std::map<std::string, halcyx::String> files;
    std::map<std::string, halcyx::RefPtr<halcyx::StringFile>> written;
    std::vector<std::string> opened;
};

class FileTestWorld : public kyv::EntityWorld {
public:
    FileTestWorld()
    {
        map.reset();
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return 1.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    void printGameMessage(const halcyx::WideString& text) override { messages.push_back(text.toUtf8()); }

    std::vector<std::string> messages;
    kyv::EntityTable table;
    halcyx::MapManager map;
};

// The test actor and item carry the game's class names; registered when the
// process starts, ahead of the game's own classes, they are the ones a look-up
// by name finds, so the records create them.
inline const bool testClassesRegistered = [] {
    kyv::registerEntityClass(&TestItem::type);
    kyv::registerEntityClass(&TestActor::type);
    return true;
}();

class EntityFilesTest : public ::testing::Test {
protected:
    EntityFilesTest()
    {
        static const bool registered = [] {
            kyv::registerEntityClasses();
            return testClassesRegistered;
        }();
        (void)registered;
        TestActor::refuseItems = false;
        TestActor::refuseChanges = false;
        TestActor::pointValue = 0;
        files = halcyx::RefPtr<MemoryFiles>::adopt(new MemoryFiles);
        files->files[kyv::MultiplayerItemTable::FileName] =
            halcyx::String((std::string("MultiplayerItems = {") + allowedKnife + " " + allowedAmmo + "}\r\n").c_str());
        halcyx::fileManager.addDevice(files.get());
        world = std::make_unique<FileTestWorld>();
    }
    ~EntityFilesTest() override
    {
        world.reset();
        halcyx::fileManager.removeDevice(files.get());
    }

    // A new entity of the test class in the world.
    template <class T> T* make() { return static_cast<T*>(T::type.create(true)); }
    // A new item in the world read from the path, with a quantity.
    TestItem* item(const char* path, int32_t quantity)
    {
        TestItem* made = make<TestItem>();
        made->setEntPath(halcyx::WideString(path));
        made->quantity = quantity;
        return made;
    }
    // Offers an item of the path and quantity as an entity file.
    void serveItemFile(const char* path, int32_t quantity);
    // The entity a handle names (the null entity when stale), as a test class.
    template <class T> T* as(kyv::EntityHandle handle) { return dynamic_cast<T*>(handle.get()); }
    // The number of entities in the world that are not destroyed.
    int liveEntities() const
    {
        int count = 0;
        for (uint32_t i = 1; i < world->table.slotCount(); ++i) {
            kyv::Entity* entity = world->table.slot(i).entity;
            count += entity != nullptr && entity != &world->table.nullEntity() && !entity->isDestroyed() ? 1 : 0;
        }
        return count;
    }

    halcyx::RefPtr<MemoryFiles> files;
    std::unique_ptr<FileTestWorld> world;
};

// The bytes as an engine string (zeros kept).
inline halcyx::String engineBytes(const std::string& bytes)
{
    halcyx::String text;
    text.resize(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(text.writableChars(), bytes.data(), bytes.size());
    return text;
}

// A memory file to write records into and read them back from.
class Bytes {
public:
    Bytes() : file_(halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()))) {}
    explicit Bytes(const std::string& bytes)
        : file_(halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(engineBytes(bytes))))
    {
    }
    // An output stream appending to the bytes.
    halcyx::BOStream& out()
    {
        if (!out_)
            out_ = std::make_unique<halcyx::BOStream>(file_.get(), true);
        return *out_;
    }
    // An input stream from the start of the bytes.
    halcyx::BIStream& in()
    {
        file_->seek(0);
        in_ = std::make_unique<halcyx::BIStream>(file_.get(), true);
        return *in_;
    }
    std::string str() const { return std::string(file_->text().c_str(), file_->text().length()); }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    std::unique_ptr<halcyx::BOStream> out_;
    std::unique_ptr<halcyx::BIStream> in_;
};

inline void EntityFilesTest::serveItemFile(const char* path, int32_t quantity)
{
    TestItem* made = item(path, quantity);
    Bytes bytes;
    EXPECT_TRUE(kyv::writeEntity(bytes.out(), made->handle()));
    made->destroy();
    world->table.purgeDestroyedEntities();
    files->files[path] = engineBytes(bytes.str());
}

} // namespace filetest
