/*
 * Turns entities into records and back without the game's own record code. EntityRecordTest
 * installs its RecordLinks as the current link service on construction and puts the previous one
 * back on destruction, so entity code that stores or loads a linked entity in between lands here.
 * Writing and reading mirror each other: a header and the class name come first, then the entity's
 * own data, and the reader makes an entity by that name before filling it. The fixture's helpers
 * pass blocks around as byte strings, which a test can inspect, read into another entity or serve
 * as a content file.
 */
#pragma once
// The entity tests' stand-in for the file layer: "<entity>" records, clean
// records and entity files written and read the plain way, so the entity's
// properties, links, templates and clones can be tried in a small world. A
// trap class of its own is made by name alongside the registered classes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/stream/EntityLinks.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/entity/EntityWorldFixture.h"

namespace entitytest {

// A trap as far as the entity core sees one.
class TestTrap : public kyv::Entity {
public:
    class ClassType : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<TestTrap>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("TestTrap"); }
    };
    // A single shared object stands for the class. getClassType() hands out a reference to it, and
    // RecordLinks::create makes traps through it.
    static inline const ClassType type;

    // The same text as ClassType::name(), which is what the records store and what
    // RecordLinks::create compares against.
    TestTrap() { className_ = halcyx::WideString("TestTrap"); }
    bool isTrap() override { return true; }
    void setQuantity(int32_t value) override { quantity = value; }
    const kyv::Entity::ClassType& getClassType() override { return type; }
    int32_t quantity = 0;
};

// An entity shown inside its owner's sheet (class kind 2).
class TestInventory : public kyv::Entity {
public:
    class ClassType : public kyv::Entity::ClassType {
    public:
        kyv::Entity* create(bool inWorld) const override { return createEntity<TestInventory>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("TestInventory"); }
        int32_t kind() const override { return 2; }
    };
    static inline const ClassType type;

    TestInventory() { className_ = halcyx::WideString("TestInventory"); }
    const kyv::Entity::ClassType& getClassType() override { return type; }
};

class RecordLinks : public kyv::EntityLinkService {
public:
    kyv::EntityHandle create(const halcyx::WideString& className) override
    {
        // compare() gives 0 for equal names. Every name other than "TestTrap" goes on to the
        // registered classes.
        if (className.compare(halcyx::WideString("TestTrap")) != 0)
            return EntityLinkService::create(className);
        kyv::Entity* made = TestTrap::type.create(true);
        return made != nullptr ? made->handle() : kyv::EntityHandle();
    }
    // The link must be valid, since its class is asked for at once; cleanWriteEntity is the one
    // that accepts a null link. The properties are written deep, matching the deep read in
    // readEntity.
    bool writeEntity(halcyx::BOStream& out, kyv::EntityHandle link) override
    {
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<entity>"), 2}, out);
        out.writeWideString(link.get()->getClassType().name());
        return link.get()->writeProperties(out, true);
    }
    kyv::EntityHandle readEntity(halcyx::BIStream& in) override
    {
        halcyx::TaggedHeader header;
        halcyx::readTaggedHeader(header, in);
        // A record with another tag yields an invalid handle before any entity is made.
        if (std::strcmp(header.tag.c_str(), "<entity>") != 0)
            return kyv::EntityHandle();
        halcyx::WideString name;
        in.readWideString(name);
        kyv::EntityHandle made = create(name);
        if (!made.isValid())
            return kyv::EntityHandle();
        // An entity whose properties fail to read is destroyed here, so no half-filled one stays
        // behind in the world.
        if (!made.get()->readProperties(in, true, false)) {
            made.get()->destroy();
            return kyv::EntityHandle();
        }
        return made;
    }
    kyv::EntityHandle loadEntityFile(const halcyx::WideString& path) override
    {
        // Counted before the file is opened, so an attempt on a missing file counts as well.
        ++loads;
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
        if (!file)
            return kyv::EntityHandle();
        halcyx::BIStream in(file.get(), true);
        kyv::EntityHandle made = readEntity(in);
        if (made.isValid()) {
            // Set after the read, because the properties include a path of their own that would
            // otherwise replace this one, and before reloadEntPath(), which runs with the
            // templateReload flag on.
            made.get()->setEntPath(path);
            kyv::EntityReadFlags::Scoped reload(kyv::EntityReadFlags::templateReload, true);
            made.get()->reloadEntPath();
        }
        return made;
    }
    bool cleanWriteEntity(halcyx::BOStream& out, kyv::EntityHandle link, bool deep) override
    {
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<entity>"), 1}, out);
        // A null link is stored as the header and a 0, with no class name or record after it, and
        // still counts as success if the stream is good.
        if (!link.isValid()) {
            out.writeInt(0);
            return out.good();
        }
        // A negative number tells cleanReadEntity that a class name and a stream record follow.
        out.writeInt(-1);
        out.writeWideString(link.get()->getClassType().name());
        return link.get()->writeStreamRecord(out, deep);
    }
    kyv::EntityHandle cleanReadEntity(halcyx::BIStream& in) override
    {
        halcyx::TaggedHeader header;
        halcyx::readTaggedHeader(header, in);
        // Zero or more means a null entity was stored, so the result is an invalid handle and
        // nothing further is read.
        if (in.readInt() >= 0)
            return kyv::EntityHandle();
        halcyx::WideString name;
        in.readWideString(name);
        kyv::EntityHandle made = create(name);
        // If no entity could be made, its record is left unread and the invalid handle is
        // returned. If the record is rejected, the new entity is destroyed first.
        if (made.isValid() && !made.get()->readStreamRecord(in)) {
            made.get()->destroy();
            return kyv::EntityHandle();
        }
        return made;
    }
    int32_t loads = 0;
};

// The small world with the record stand-in installed and the classes registered.
class EntityRecordTest : public EntityWorldTest {
protected:
    EntityRecordTest()
    {
        kyv::registerEntityClasses();
        // As a member, links is already built when this body runs, so its address can be handed
        // out here.
        previous_ = kyv::EntityLinks::install(&links);
    }
    // Runs before links is destroyed, so the installed service never points at a dead object, and
    // the base fixture is torn down with the previous one in place.
    ~EntityRecordTest() override { kyv::EntityLinks::install(previous_); }

    // A new entity of class T in the table, initialised.
    template <class T = kyv::Entity> T& add()
    {
        // The table takes ownership, so the reference is good only while the entity stays in the
        // table. The cast is sound because the object was just made as a T.
        auto* entity = static_cast<T*>(world->table.addEntity(std::make_unique<T>()));
        entity->init();
        return *entity;
    }
    // A trap owned by the entity.
    TestTrap& addTrapTo(kyv::Entity& owner)
    {
        TestTrap& trap = add<TestTrap>();
        owner.setTrap(trap.handle());
        return trap;
    }
    // The block of an entity as bytes.
    static std::string blockOf(kyv::Entity& entity, bool deep)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(entity.writeProperties(out, deep));
        // The length is given explicitly because the block contains zero bytes.
        return std::string(file->text().c_str(), file->text().length());
    }
    // Reads bytes as a block into the entity.
    static bool readInto(kyv::Entity& entity, const std::string& bytes, bool deep, bool skipInstance = false)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(
            halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
        halcyx::BIStream in(file.get(), true);
        return entity.readProperties(in, deep, skipInstance);
    }
    // The key map of a block.
    static std::map<halcyx::WideString, kyv::EntityStream::KeyEntry> keysOf(const std::string& bytes)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(
            halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
        halcyx::BIStream in(file.get(), true);
        kyv::EntityStream stream;
        // Reading the header is enough to fill the key map; the payloads are not decoded, and each
        // entry keeps only where its payload lies.
        stream.readHeader(in);
        return stream.keyMap();
    }
    // The bytes of an entity file holding the entity's "<entity>" record.
    std::string entityFileOf(kyv::Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(links.writeEntity(out, entity.handle()));
        return std::string(file->text().c_str(), file->text().length());
    }
    // Serves bytes as a content file.
    void serve(const std::string& path, const std::string& bytes)
    {
        // Serving again under the same path replaces the earlier bytes. With the result of
        // entityFileOf, this gives loadEntityFile a file to open.
        device->files[path] = halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    RecordLinks links;

private:
    kyv::EntityLinks* previous_ = nullptr;
};

} // namespace entitytest
