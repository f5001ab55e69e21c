/*
 * Writes an actor as a tagged record and builds a new actor from such a record. The record goes
 * header, form byte, then either a whole entity or a change list followed by item paths and item
 * quantities; writer, reader and the item check must keep the same order. Reading replays the
 * changes on a fresh actor first, then loads each listed item from its own file and hands it over,
 * and runs postLoad last. Items travel only as path and quantity, and the multiplayer table
 * decides which are written and which are loaded.
 */
#include "game/entity/CharacterRecords.h"

#include <vector>

#include "game/core/AttributeChanges.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MultiplayerItemTable.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

using halcyx::WideString;

namespace kyv {

namespace {

// True only while readCharacter runs an actor's postLoad, so code called from there can ask
// isCharacterLoad whether a character record is the cause.
bool characterLoad = false;

// Refuses the record: the stream fails and the player is told.
EntityHandle invalidCharacter(halcyx::BIStream& in)
{
    in.addState(halcyx::Stream::Fail);
    if (EntityWorld* world = EntityWorld::current())
        world->printGameMessage(WideString("Invalid file format"));
    return EntityHandle();
}

// A new actor in the world; null when no actor class is registered or the table refuses it.
Entity* createActor()
{
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const Entity::ClassType* type = registry.classAt(registry.findClass(WideString(CharacterActorClass)));
    return type != nullptr ? type->create(true) : nullptr;
}

// Reads a count of entries of at least entrySize bytes each; a count the
// remaining bytes cannot hold fails the stream and gives 0.
uint32_t readCount(halcyx::BIStream& in, uint64_t entrySize)
{
    const uint32_t count = in.readUInt();
    // The 64-bit entrySize makes the product 64-bit, so a huge count cannot wrap to a small size:
    // 0x40000001 entries of 4 bytes ask for 4294967300 bytes, not 4. The check comes before the
    // caller sizes a vector by the count.
    if (in.failed() || !in.fits(count * entrySize)) {
        in.addState(halcyx::Stream::Fail);
        return 0;
    }
    return count;
}

// Loads an item of a character when the multiplayer table lists its file; a
// file not listed is not read at all. Null when it is not listed or fails.
EntityHandle loadListedItem(const WideString& path)
{
    if (path.isEmpty() || !isMultiplayerItemPath(path))
        return EntityHandle();
    EntityHandle item = loadEntityFile(path, -1);
    // The path was listed, but the loaded entity is checked as well; one that does not pass is
    // destroyed so it does not linger in the world.
    if (item.isValid() && !isMultiplayerItem(item)) {
        item->destroy();
        return EntityHandle();
    }
    return item;
}

// An item that the actor refused stays nowhere: it is destroyed.
void dropIfRefused(const UseResult& reply, EntityHandle item)
{
    // An empty reply means the actor accepted the item.
    if (!reply.isEmpty() && item.isValid())
        item->destroy();
}

} // namespace

bool isCharacterLoad()
{
    return characterLoad;
}

// The handle must be valid, since it is dereferenced unchecked. Without a change list the actor is
// written whole as an entity; false means a non-actor or a failed write.
bool writeCharacter(halcyx::BOStream& out, EntityHandle handle)
{
    Entity& actor = *handle.get();
    if (!actor.isActor())
        return false;
    AttributeChanges* changes = actor.getAttributeChanges();
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(CharacterRecordTag), CharacterRecordVersion}, out);
    out.writeByte(changes != nullptr ? CharacterChangeListForm : CharacterEntityForm);
    if (changes == nullptr)
        return writeEntity(out, handle);
    if (!changes->writeDelta(out))
        return false;
    std::vector<WideString> paths;
    std::vector<int32_t> quantities;
    // Each hand slot gets an entry even when empty or holding an unlisted item, written as an
    // empty path with quantity 0. The reader takes the index in the list as the slot number, so
    // skipping one would shift the items after it.
    for (uint32_t slot = 0; slot < CharacterHandSlots; ++slot) {
        EntityHandle item = actor.placeItem(static_cast<int32_t>(slot));
        const bool allowed = isMultiplayerItem(item);
        paths.push_back(allowed ? item->entPath() : WideString());
        quantities.push_back(allowed ? item->getQuantity() : 0);
    }
    std::vector<EntityHandle> items;
    actor.listItems(items);
    for (EntityHandle& item : items) {
        // Past the hand slots the position carries no meaning, so unlisted items are simply left
        // out.
        if (!isMultiplayerItem(item))
            continue;
        paths.push_back(item->entPath());
        quantities.push_back(item->getQuantity());
    }
    out.writeUInt(static_cast<uint32_t>(paths.size()));
    for (const WideString& path : paths)
        out.writeWideString(path);
    out.writeUInt(static_cast<uint32_t>(quantities.size()));
    for (int32_t quantity : quantities)
        out.writeInt(quantity);
    return !out.failed();
}

EntityHandle readCharacter(halcyx::BIStream& in, int32_t apply)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(CharacterRecordTag))
        return invalidCharacter(in);
    const uint8_t form = in.readByte();
    if (in.failed() || (form != CharacterEntityForm && form != CharacterChangeListForm))
        return invalidCharacter(in);
    // The entity form carries its own items, and apply has no effect on it.
    if (form == CharacterEntityForm)
        return readEntity(in, false);

    AttributeChanges changes;
    if (!changes.readDelta(in))
        return EntityHandle();
    Entity* created = createActor();
    if (created == nullptr) {
        HX_WARNING("No %s class to read a character into", CharacterActorClass);
        return EntityHandle();
    }
    EntityHandle actor = created->handle();
    // The actor already exists in the world here, so each failure from this point on must destroy
    // it before returning a null handle.
    if (!created->applyAttributeChanges(changes, apply != 0)) {
        created->destroy();
        return EntityHandle();
    }

    // Every string takes at least its 4-byte count and every quantity 4 bytes.
    std::vector<WideString> paths(readCount(in, 4));
    for (size_t i = 0; i < paths.size() && !in.failed(); ++i)
        in.readWideString(paths[i]);
    // After a failed path list no count is read, and the empty vector leads straight to the
    // failure check below.
    std::vector<int32_t> quantities(in.failed() ? 0 : readCount(in, 4));
    for (size_t i = 0; i < quantities.size() && !in.failed(); ++i)
        quantities[i] = in.readInt();
    if (in.failed()) {
        // A damaged item list leaves no half-made character behind.
        actor->destroy();
        return EntityHandle();
    }

    // Lists of different lengths, or too short to cover the hand slots, give no items at all, yet
    // the character itself is still returned.
    if (paths.size() == quantities.size() && paths.size() >= CharacterHandSlots) {
        for (size_t i = 0; i < paths.size(); ++i) {
            const bool handSlot = i < CharacterHandSlots;
            // A hand slot takes exactly one item, other entries any positive quantity. An empty
            // hand was written with quantity 0 and is skipped here without touching a file.
            if (handSlot ? quantities[i] != 1 : quantities[i] <= 0)
                continue;
            EntityHandle item = loadListedItem(paths[i]);
            if (!item.isValid())
                continue;
            UseResult reply;
            if (handSlot) {
                EntityHandle replaced;
                reply = actor->equipItem(item, replaced, static_cast<int32_t>(i), true);
            } else {
                // The loaded item gets its recorded quantity before it is offered, so the actor
                // receives the full amount.
                item->setQuantity(quantities[i]);
                EntityHandle holder;
                reply = actor->addItem(item, holder, quantities[i], false);
            }
            dropIfRefused(reply, item);
        }
    }

    // The former value is put back rather than false, so a character read inside another's
    // postLoad does not clear the flag for the outer one.
    const bool previous = characterLoad;
    characterLoad = true;
    actor->postLoad();
    characterLoad = previous;
    return actor;
}

bool namesOnlyMultiplayerItems(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(CharacterRecordTag))
        return false;
    const uint8_t form = in.readByte();
    if (in.failed() || form == CharacterEntityForm)
        return !in.failed();
    AttributeChanges changes;
    if (form != CharacterChangeListForm || !changes.readDelta(in))
        return false;
    // Only the paths are read, as the quantities that follow do not matter to the answer. An empty
    // path passes because it marks an empty hand slot; the first unlisted path ends the check.
    std::vector<WideString> paths(readCount(in, 4));
    for (size_t i = 0; i < paths.size() && !in.failed(); ++i) {
        in.readWideString(paths[i]);
        if (!paths[i].isEmpty() && !isMultiplayerItemPath(paths[i]))
            return false;
    }
    return !in.failed();
}

EntityHandle loadCharacterFile(const WideString& path, int32_t apply)
{
    return readFileRecord(path, [&](halcyx::BIStream& in) { return readCharacter(in, apply); });
}

bool saveCharacterFile(const WideString& path, EntityHandle handle)
{
    // Checked before the file write starts, so a non-actor never reaches writeFileRecord.
    if (!handle.get()->isActor())
        return false;
    return writeFileRecord(path, [&](halcyx::BOStream& out) { return writeCharacter(out, handle); });
}

} // namespace kyv
