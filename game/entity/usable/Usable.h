#pragma once
// The base of the placed entities that characters operate: alarms,
// containers, doors and switches. It lets any actor try a use (refusals come
// from use itself) and carries one stored flag. It also holds what its
// classes share: the reply they start from, the user as an actor, the
// version check of their records and the world's generator.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class Random;
} // namespace halcyx

namespace kyv {

class Actor;

class Usable : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Usable", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        // A new usable; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeUsable;

    // A usable as constructed, not in a table.
    Usable();

    // Entity's init, then reusable.
    void init() override;
    // True.
    bool isUsable() override { return true; }
    // True: every actor may try a use.
    bool isUsableBy(EntityHandle /*user*/, bool /*quiet*/) override { return true; }
    // Entity's properties, then the group "Re-Usable" with "Is Reuseable".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, the reusable flag.
    void stream(StreamContext& context) override;
    // The usable's factory.
    const Entity::ClassType& getClassType() override;

    bool reusable = true; // "Is Reuseable"; stored, read by nothing

    // The current world's generator (a detached one outside a world).
    static halcyx::Random& worldRandom();

protected:
    // A reply with code 0, this entity as its subject and no key.
    Reason startReply();
    // The user as an actor; null when it is none.
    static Actor* actorOf(EntityHandle user);
    // Marks the map part as seen, so it is drawn without a line-of-sight test.
    void markSeen();
    // Reads a record's version; another than 1 is reported, fails the stream and answers false.
    static bool readRecordVersion(halcyx::BIStream& in);
    // Adds the key and the code bits to a reply.
    static Reason& refuse(Reason& reply, int32_t flags, const char* key);
};

} // namespace kyv
