#pragma once
// What the player tests share: a unit whose squad-relevant answers the test
// sets, a current entity table to hold units, and byte streams in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

namespace kyv::test {

// A squad unit: an actor (unless told otherwise) with an order number,
// charisma, a brain, a link and a record of the experience it gained.
class SquadUnit : public Entity {
public:
    bool isActor() override { return actor; }
    bool isAlive() override { return alive; }
    int32_t getOrderNumber() override { return order; }
    void setOrderNumber(int32_t value) override { order = value; }
    EntityHandle getBrain() override { return brain; }
    void setBrain(EntityHandle value) override { brain = value; }
    EntityHandle getLink() override { return link; }
    void setLink(EntityHandle value) override { link = value; }
    const Attributes* getAttributes() override { return &attributes; }
    int32_t experienceWorth() override { return worth; }
    bool gainExperience(int32_t amount) override
    {
        gained.push_back(amount);
        return true;
    }
    void setOwner(int32_t player) { playerIndex_ = player; }

    bool actor = true;
    bool alive = true;
    int32_t order = 0;
    EntityHandle brain;
    EntityHandle link;
    Attributes attributes;
    int32_t worth = 0;
    std::vector<int32_t> gained;
};

// Adds a unit to the current table.
inline SquadUnit* addUnit(EntityTable& table, int32_t order = 0)
{
    auto* unit = static_cast<SquadUnit*>(table.addEntity(std::make_unique<SquadUnit>()));
    unit->order = order;
    return unit;
}

// An in-memory file for writing records.
struct Written {
    halcyx::RefPtr<halcyx::StringFile> file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out{file.get(), true};

    // The bytes written so far.
    std::string bytes() const { return std::string(file->text().c_str(), file->text().length()); }
};

// A stream that reads the given bytes.
inline halcyx::BIStream readerOf(const std::string& bytes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->seek(0);
    return halcyx::BIStream(file.get(), true);
}

} // namespace kyv::test
