/*
 * Keeps a list of entity handles to the held items and moves units in and out of it by merging and
 * splitting stacks. Items come in through addItem, except in a plain property-block read, which
 * appends the links directly; units leave through removeItem. A handle in the list can outlive its
 * item, so several walks call cleanList first, while others take the null entity's answers for
 * such entries. The contents travel in three forms: numbered links in a property block, template
 * paths with counts in the sheet, and entity records in the binary stream.
 */
#include "game/entity/placed/Inventory.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

namespace {

// Where the record and block readers report, as the rest of the entity records do.
constexpr const char* inventoryRecordSource = "game/entity/estream";
// Passed to reportErrorAt together with the source name above; it is a fixed label and does not
// follow the lines of this file.
constexpr long inventoryRecordVersionLine = 328;
constexpr const char* inventorySource = "game/entity/usable/inventory";
constexpr long refusedItemLine = 386;

// The reply "badCount" (code 1).
Reason badCountReason()
{
    // Carries both a code and a key, and the readers below take a reply as success only when the
    // flags are 0 and the key is empty.
    Reason reason(Inventory::BadCount);
    reason.key = halcyx::WideString("badCount");
    return reason;
}

// A property key with an entry number: "ILink3".
std::string numberedKey(const char* stem, int32_t number)
{
    // The longest stem used here, "ILinkCnt", has 8 characters and a 32-bit number at most 11, so
    // a key with its terminator needs 20 bytes.
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", stem, number);
    return key;
}

// The bytes of the shortest entity record (the null link's), the least each entry of a record takes.
uint64_t shortestEntityRecord()
{
    // Measured once, on first use, by writing a null link to a string in memory, so the bound
    // follows the record format without a constant to maintain.
    static const uint64_t length = [] {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            // The inner block ends the output stream's life before the text is measured.
            halcyx::BOStream out(file.get(), true);
            cleanWriteEntity(out, EntityHandle(), false);
        }
        return static_cast<uint64_t>(file->text().length());
    }();
    return length;
}

} // namespace

const Inventory::ClassType Inventory::ClassTypeInventory;

Entity* Inventory::ClassType::create(bool inWorld) const
{
    return createEntity<Inventory>(inWorld);
}

halcyx::WideString Inventory::ClassType::name() const
{
    return halcyx::WideString("Inventory");
}

int32_t Inventory::ClassType::kind() const
{
    return 2;
}

Inventory* Inventory::createInWorld()
{
    // The cast holds because this factory builds an Inventory; a null result passes through it
    // unchanged.
    return static_cast<Inventory*>(ClassTypeInventory.create(true));
}

Inventory::Inventory()
{
    className_ = halcyx::WideString("Inventory");
}

void Inventory::init()
{
    ++changeCount_;
    Entity::init();
}

void Inventory::destroy()
{
    Entity::destroy();
    destroyAllItems();
}

int32_t Inventory::getValueBase()
{
    // Unsigned so that a sum past the 32-bit range wraps as the stored value does.
    uint32_t value = 0;
    // Entries are taken by reference, so get() also turns a stale one into the null handle in the
    // list itself; the next cleanList then drops it. Stacks of 3 at value 10 and 2 at value 25
    // give 80.
    for (EntityHandle& item : items_) {
        Entity* entity = item.get();
        value += static_cast<uint32_t>(entity->getQuantity()) * static_cast<uint32_t>(entity->getValueBase());
    }
    return static_cast<int32_t>(value);
}

float Inventory::getTotalWeight()
{
    cleanList();
    float weight = 0.0f;
    for (EntityHandle& item : items_)
        weight += item.get()->getTotalWeight();
    return weight;
}

int32_t Inventory::countItemsLike(EntityHandle item)
{
    uint32_t count = 0;
    // Adds up units, not entries: matching stacks of 5 and 7 give 12.
    for (EntityHandle& held : items_) {
        Entity* entity = held.get();
        if (entity->canMergeWith(item))
            count += static_cast<uint32_t>(entity->getQuantity());
    }
    return static_cast<int32_t>(count);
}

// On success holder names the stack that now has the units, which after a merge is not the item
// passed in. On a refusal holder is left as it was. The force argument has no effect here.
UseResult Inventory::addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool /*force*/)
{
    if (!item.isValid())
        return Reason(Reason::BadItem);
    if (count < 1) {
        debugMessage("trying to add less than 1 item to inventory");
        return badCountReason();
    }
    Entity* entity = item.get();
    if (!entity->isCollectable()) {
        debugMessage("trying to add non-collectable to inventory");
        return Reason(Reason::BadItem);
    }
    // A unique item skips the merge attempt and gets an entry of its own.
    if (!entity->isUnique()) {
        cleanList();
        for (EntityHandle& held : items_) {
            // The first held stack that accepts the units ends the search, so they are never
            // spread over several stacks.
            if (held.get()->mergeStack(item, count)) {
                holder = held;
                ++changeCount_;
                return Reason();
            }
        }
    }
    const EntityHandle part = entity->splitStack(count);
    // An item that yields nothing to hold is not taken in.
    if (!part.isValid())
        return Reason(Reason::BadItem);
    holder = part;
    // The newest entry stands first; itemSheet depends on this when it adds its records in
    // reverse.
    items_.push_front(part);
    ++changeCount_;
    return Reason();
}

// Only a count of 0 is refused. From a stack of 10, a count of 4 takes 4, while 12 or -1 is
// reported and takes all 10.
UseResult Inventory::removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t reduceNLCount)
{
    if (count == 0)
        return badCountReason();
    if (!hasItem(item)) {
        debugMessage("trying to remove non-existant item from inventory");
        return Reason(Reason::BadItem);
    }
    Entity* entity = item.get();
    if (count > entity->getQuantity() || count < 1) {
        debugMessage("remove count was not consistent with item count");
        count = entity->getQuantity();
    }
    EntityHandle part = entity->splitStack(count);
    removed = part;
    part.get()->setNLCount(0);
    if (reduceNLCount != 0) {
        // A stack emptied by the split is gone: its handle answers the null entity, which keeps nothing.
        Entity* source = item.get();
        // reduceNLCount acts only as a switch; the amount taken off is count. With an NLCount of
        // 5, removing 3 units leaves 2 and removing 8 leaves 0.
        const int32_t left = source->getNLCount() - count;
        source->setNLCount(left > 0 ? left : 0);
    }
    // For a unique item the handle split off is looked up in the list and its entry erased at
    // once. Other entries stay: they hold either the remaining units or a stale handle that the
    // next cleanList drops.
    if (part.get()->isUnique()) {
        for (auto node = items_.begin(); node != items_.end(); ++node) {
            if (*node == part) {
                items_.erase(node);
                break;
            }
        }
    }
    ++changeCount_;
    return Reason();
}

bool Inventory::holdsItemTagged(const halcyx::WideString& tag)
{
    // Without this test an empty tag would match held items that have no tag name.
    if (tag.isEmpty())
        return false;
    cleanList();
    for (EntityHandle& held : items_)
        if (held.get()->tagName() == tag)
            return true;
    return false;
}

bool Inventory::holdsItem(EntityHandle item)
{
    cleanList();
    // After the cleaning no null or stale entry is left to match, so a null handle gives false
    // here, whereas containsItem alone could still find one.
    return containsItem(item);
}

void Inventory::listItems(std::vector<EntityHandle>& items)
{
    cleanList();
    // Replaces whatever the caller's vector held before.
    items.assign(items_.begin(), items_.end());
}

EntityHandle Inventory::getInventory()
{
    return ownHandle_;
}

void Inventory::destroyAllItems()
{
    // Walks a copy, so the loop does not depend on the list staying unchanged while items are
    // destroyed. The entries themselves go in the cleanList that follows.
    const std::vector<EntityHandle> held(items_.begin(), items_.end());
    for (EntityHandle item : held)
        item.get()->destroy();
    cleanList();
}

bool Inventory::containsItem(EntityHandle item)
{
    for (const EntityHandle& held : items_)
        if (held == item)
            return true;
    return false;
}

void Inventory::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    Entity::collectOwnedEntities(owned);
    // isValid is used because it leaves the entry untouched, where get() would reset a stale
    // handle.
    for (const EntityHandle& held : items_)
        if (held.isValid())
            owned.push_back(held);
}

void Inventory::cleanList()
{
    // The successor is taken first because erasing a node invalidates its iterator. A live item
    // with fewer than 1 unit is destroyed in the first step, which makes its handle invalid, so
    // the second step removes its entry in the same pass.
    for (auto node = items_.begin(); node != items_.end();) {
        const auto next = std::next(node);
        if (node->isValid() && node->get()->getQuantity() < 1) {
            debugMessage("inventory list item was invalid");
            node->get()->destroy();
        }
        if (!node->isValid()) {
            items_.erase(node);
            ++changeCount_;
        }
        node = next;
    }
}

std::vector<ParamChoice> Inventory::itemRecords()
{
    cleanList();
    std::vector<ParamChoice> records;
    for (EntityHandle& held : items_) {
        Entity* entity = held.get();
        ParamChoice record;
        // itemSheet reads these fields back in the same roles: label as the path, first as the
        // quantity, second as the NLCount.
        record.label = entity->entPath();
        record.first = entity->getQuantity();
        record.second = entity->getNLCount();
        records.push_back(record);
    }
    return records;
}

// ---- Property list

void Inventory::describeProperties(EntityStream& stream)
{
    // Write and Read use the numbered links, Collect and Apply the sheet. Any other mode only
    // declares the property, with an empty list.
    switch (stream.mode()) {
    case EntityStream::Write:
        writeItemLinks(stream);
        return;
    case EntityStream::Read:
        readItemLinks(stream);
        return;
    case EntityStream::Collect:
    case EntityStream::Apply:
        itemSheet(stream);
        return;
    default: {
        std::vector<ParamChoice> none;
        stream.group("Inventory");
        stream.itemListProperty("Items", none, {}, EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor);
        return;
    }
    }
}

void Inventory::writeItemLinks(EntityStream& stream)
{
    // The list is not cleaned, so the size matches the entries written below. Two items give
    // IListSz 2, then ILink0, ILinkCnt0, ILink1 and ILinkCnt1.
    int32_t size = static_cast<int32_t>(items_.size());
    stream.intProperty("IListSz", size, 0, 3, 0);
    int32_t number = 0;
    for (EntityHandle& held : items_) {
        stream.entityProperty(numberedKey("ILink", number).c_str(), held, true);
        int32_t count = held.get()->getQuantity();
        stream.intProperty(numberedKey("ILinkCnt", number).c_str(), count, 1, 3, EntityStream::FlagWorldEditor);
        ++number;
    }
}

// A plain read appends the links as they stand. A template reload does nothing under a world
// editor; otherwise it first has the held items reload their templates, and goes on to add the
// block's items only while the game is running.
void Inventory::readItemLinks(EntityStream& stream)
{
    const bool reload = EntityReadFlags::templateReload;
    EntityWorld* current = EntityWorld::current();
    if (current != nullptr && current->hasWorldEditor()) {
        if (reload)
            return;
    } else if (reload) {
        const std::vector<EntityHandle> held(items_.begin(), items_.end());
        for (EntityHandle item : held)
            item.get()->reloadEntPath();
        if (current == nullptr || !current->isGameRunning())
            return;
    }
    int32_t size = 0;
    stream.intProperty("IListSz", size, 0, 3, 0);
    // Every entry has a key of its own in the block: a size beyond them is damage.
    const auto entries = static_cast<int32_t>(stream.keyCount());
    // With 9 keys in the block, a size of 5000 becomes 9 and a size of -2 becomes 0, which bounds
    // the loop below.
    if (size < 0 || size > entries)
        size = size < 0 ? 0 : entries;
    for (int32_t number = 0; number < size; ++number) {
        EntityHandle link;
        stream.entityProperty(numberedKey("ILink", number).c_str(), link, true);
        if (!reload) {
            // Appending at the back keeps the block's order, and the linked item's quantity is
            // left alone.
            items_.push_back(link);
            continue;
        }
        // The count is read even while placement values are kept: it is the item's, not the placement's.
        int32_t count = 1;
        stream.intProperty(numberedKey("ILinkCnt", number).c_str(), count, 1, 3, 0);
        link.get()->setQuantity(count);
        EntityHandle holder;
        UseResult reply;
        {
            // The reload flag is cleared just around addItem; the inner block limits how long that
            // lasts.
            EntityReadFlags::Scoped cleared(EntityReadFlags::templateReload, false);
            reply = addItem(link, holder, count, true);
        }
        if (reply.flags != 0 || !reply.key.isEmpty()) {
            halcyx::reportErrorAt(halcyx::warningChannel, inventorySource, refusedItemLine,
                                  "failed to add stream item to inventory");
            // A refused item has no entry in the list, so it is destroyed if it still exists.
            if (link.isValid())
                link.get()->destroy();
        }
    }
}

void Inventory::itemSheet(EntityStream& stream)
{
    // The records hold paths and counts as values, so they outlive the destroyAllItems call that
    // Apply makes before rebuilding the list from them.
    std::vector<ParamChoice> records = itemRecords();
    stream.group("Inventory");
    stream.itemListProperty("Items", records, {}, EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor);
    if (stream.mode() != EntityStream::Apply)
        return;
    destroyAllItems();
    // Each item goes in at the front: adding the sheet's last entry first keeps the sheet's order.
    for (auto entry = records.rbegin(); entry != records.rend(); ++entry) {
        const ParamChoice& record = *entry;
        // A template path from the sheet opens only inside the content folders.
        if (!halcyx::isContentPath(halcyx::normalisePath(record.label))) {
            // A refused entry is skipped and the remaining entries are still loaded.
            reportProblem("Refused item path outside the content folders: %s", record.label.toUtf8().c_str());
            continue;
        }
        EntityHandle item = loadEntityFile(record.label, -1);
        if (!item.isValid())
            continue;
        Entity* entity = item.get();
        if (!entity->isCollectable()) {
            // Loading has already made the entity, and with no place in the list it would be left
            // without an owner.
            entity->destroy();
            continue;
        }
        // The quantity is set before addItem, which is then asked to take that same number of
        // units. A sheet count below 1 is refused there and the item destroyed.
        entity->setQuantity(record.first);
        entity->setNLCount(record.second);
        EntityHandle holder;
        const UseResult reply = addItem(item, holder, record.first, true);
        if ((reply.flags != 0 || !reply.key.isEmpty()) && item.isValid())
            item.get()->destroy();
    }
}

// ---- Record

void Inventory::stream(StreamContext& context)
{
    // Input takes precedence when both streams are set; with neither, nothing happens.
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, inventoryRecordSource, inventoryRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        // The count comes from the data, so it is checked against what the input can hold before
        // the loop. The product is formed in 64 bits: 4000000000 entries of, say, 8 bytes would
        // not fit in 32.
        const uint32_t count = in.readUInt();
        // Each entry takes at least the null link's record.
        if (in.failed() || !in.fits(static_cast<uint64_t>(count) * shortestEntityRecord()))
            return;
        EntityWorld* current = EntityWorld::current();
        for (uint32_t i = 0; i < count && !in.failed(); ++i) {
            // A record that makes an entity adds its number to the world's map; one that names an earlier entity does not.
            const std::size_t known = current != nullptr ? current->streamIndexMap().size() : 0;
            const EntityHandle item = cleanReadEntity(in);
            // Without a current world there is no map to compare, so the item counts as made by
            // this read.
            const bool made = current == nullptr || current->streamIndexMap().size() > known;
            if (item.isValid())
                takeReadItem(item, EntityHandle(item).get()->getQuantity(), made);
        }
        return;
    }
    if (context.output == nullptr)
        return;
    halcyx::BOStream& out = *context.output;
    out.writeInt(RecordVersion);
    // Stale entries are included in this count, and the loop writes one record for each of them
    // too, so the number and the records agree.
    out.writeUInt(static_cast<uint32_t>(items_.size()));
    EntityHandle owner = context.owner;
    for (const EntityHandle& held : items_) {
        EntityHandle link = held;
        // In a deep write an item the owner does not own, or any item when the owner is not valid,
        // becomes a null link. It still fills its place in the count, and reading skips it.
        if (context.deep && !(owner.isValid() && owner.get()->ownsEntity(link)))
            link = EntityHandle();
        cleanWriteEntity(out, link, context.deep);
    }
}

void Inventory::takeReadItem(EntityHandle item, int32_t count, bool madeByRead)
{
    EntityHandle holder;
    // An item that the record merely named existed before this read and may belong elsewhere, so a
    // refusal destroys only what the read itself made.
    const UseResult reply = addItem(item, holder, count, true);
    // An item the list refuses would otherwise stay in the world with no owner.
    if ((reply.flags != 0 || !reply.key.isEmpty()) && madeByRead && item.isValid())
        item.get()->destroy();
}

const Entity::ClassType& Inventory::getClassType()
{
    return ClassTypeInventory;
}

} // namespace kyv
