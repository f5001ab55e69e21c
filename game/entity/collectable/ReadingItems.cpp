/*
 * Turns a use into something learnt or something filed. Both items first build an answer naming
 * themselves and let mayRead refuse the reader; after that, the key word in the answer tells how
 * the reading went. A book works on a copy of the reader's base attributes and writes it back,
 * then either destroys itself or returns to an actor that no longer has it. A tapecard changes the
 * world instead of the reader: it looks up its text, compares titles with the pages already there,
 * and adds a page only when both checks pass.
 */
#include "game/entity/collectable/ReadingItems.h"

#include <algorithm>
#include <vector>

#include "game/core/Skills.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

namespace {

// The answer of a reading: the item as its thing, no numbers, code 0.
UseResult readingResult(EntityHandle item)
{
    UseResult result;
    result.thing = item;
    return result;
}

// The reader may read: an actor or alive, else code 0x80.
bool mayRead(Entity& user, UseResult& result)
{
    if (user.isActor() || user.isAlive())
        return true;
    result.flags = Reason::InvalidTarget;
    return false;
}

} // namespace

// ---- Book

const Book::ClassType Book::ClassTypeBook;

Entity* Book::ClassType::create(bool inWorld) const
{
    return createEntity<Book>(inWorld);
}

WideString Book::ClassType::name() const
{
    return WideString("Book");
}

int32_t Book::ClassType::kind() const
{
    return 1;
}

Book::Book()
{
    className_ = WideString("Book");
}

int32_t Book::gainFor(int32_t skillValue, bool comprehension)
{
    // Integer division drops the fraction before the clamp, and the perk's product is cut down
    // again. Skill 40 gives 60 / 3 = 20, held to 15, or 22 with the perk. Skill 90 gives 3, or 4
    // with the perk. From 98 up the gain is 0 with or without the perk, and the clamp keeps values
    // over 100 from lowering the skill.
    int32_t gain = std::clamp((100 - skillValue) / 3, 0, MaxGain);
    if (comprehension)
        gain = static_cast<int32_t>(static_cast<float>(gain) * 1.5f);
    return gain;
}

void Book::init()
{
    Collectable::init();
    skillEffected_ = WideString("smallGuns");
}

void Book::describeProperties(EntityStream& s)
{
    s.section("Book");
    s.group("Book");
    std::vector<WideString> skills;
    // The names are gathered only for the Apply and Collect modes; in other modes the choice gets
    // an empty list.
    if (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect)
        for (int32_t i = 0; i < Skills::names.count(); ++i)
            skills.emplace_back(Skills::names.name(i));
    s.choiceProperty("Skill Effected", skillEffected_, "smallGuns", skills, 300, 2);
    Collectable::describeProperties(s);
}

void Book::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
        // The name is read after Collectable's record, matching the write branch below.
        context.input->readWideString(skillEffected_);
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
        context.output->writeWideString(skillEffected_);
    }
}

const Entity::ClassType& Book::getClassType()
{
    return ClassTypeBook;
}

UseResult Book::use(EntityHandle user, EntityHandle /*target*/)
{
    UseResult result = readingResult(handle());
    Entity* reader = user.get();
    if (!mayRead(*reader, result))
        return result;
    // The skill is read from the base attributes and the raised value goes back there. Taking it
    // from getAttributes would mix the two sets, and whatever they differ by could become part of
    // the base. The perk below is looked up in getAttributes instead.
    Attributes block;
    block.assign(*reader->getBaseAttributes());
    const int32_t skill = block.skills.valueByName(skillEffected_);
    playItemPlayerSound(user, WideString("sound/game/UseBook.wav"));
    const bool comprehension = reader->getAttributes()->perks.valueByName(WideString("comprehension")) != 0;
    const int32_t gain = gainFor(skill, comprehension);
    block.skills.setByName(skillEffected_, skill + gain);
    if (auto* actor = dynamic_cast<Actor*>(reader))
        actor->setBaseAttributes(block);
    // The key is set before destroy, and the return follows at once, so no member of the book is
    // used after it has gone.
    if (gain > 0) {
        result.key = WideString("learntSomething");
        destroy();
        return result;
    }
    result.key = WideString("noBenefit");
    // The reader's use took the book out of its hands or pack; a book that taught nothing goes back.
    if (reader->isActor() && !reader->hasItem(handle())) {
        // The hasItem test above keeps a book that never left the reader from being added twice.
        // The stack handle is not looked at afterwards.
        EntityHandle stack;
        reader->addItem(handle(), stack, getQuantity(), true);
    }
    return result;
}

// ---- Tapecard

const Tapecard::ClassType Tapecard::ClassTypeTapecard;

Entity* Tapecard::ClassType::create(bool inWorld) const
{
    return createEntity<Tapecard>(inWorld);
}

WideString Tapecard::ClassType::name() const
{
    return WideString("Tapecard");
}

int32_t Tapecard::ClassType::kind() const
{
    return 1;
}

Tapecard::Tapecard()
{
    className_ = WideString("Tapecard");
}

void Tapecard::init()
{
    Collectable::init();
    textLabel_ = WideString();
}

void Tapecard::describeProperties(EntityStream& s)
{
    s.section("Tapecard");
    s.group("Tapecard");
    s.textProperty("Text Label", textLabel_, "", 3);
    Collectable::describeProperties(s);
}

void Tapecard::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
        Collectable::stream(context);
        context.input->readWideString(textLabel_);
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
        Collectable::stream(context);
        context.output->writeWideString(textLabel_);
    }
}

const Entity::ClassType& Tapecard::getClassType()
{
    return ClassTypeTapecard;
}

UseResult Tapecard::use(EntityHandle user, EntityHandle /*target*/)
{
    UseResult result = readingResult(handle());
    Entity* reader = user.get();
    if (!mayRead(*reader, result))
        return result;
    World* world = itemWorld();
    // Without a world there is no text table, so the answer keeps code 0 and has no key set here.
    if (world == nullptr)
        return result;
    // One label names two table entries: "bunker" looks up "title_bunker" for the title and
    // "bunker" for the text. Only an empty text stops the reading.
    const WideString title = world->missionText()->get(WideString("title_") + textLabel_);
    const WideString text = world->missionText()->get(textLabel_);
    if (text.isEmpty()) {
        result.key = WideString("NoInfo");
        return result;
    }
    // Pages are matched by title, not by label or text, so two cards whose titles are equal count
    // as the same page. This must run before the add below, or the new page could match itself.
    for (const WideString& page : world->kadletPageNames) {
        if (page.compare(title) == 0) {
            result.key = WideString("AlreadyUploaded");
            return result;
        }
    }
    // The entry is added before the page is opened because the index passed on is that of the last
    // page: with three names in the list after the add, page 2 is opened.
    world->addKadletEntry(title, text);
    // The page is filed on every machine; only the reader's player sees the wrist computer open on it.
    if (world->handler != nullptr)
        world->handler->openKadletPage(world->playerAt(reader->playerIndex()),
                                       static_cast<int32_t>(world->kadletPageNames.size()) - 1);
    result.key = WideString("InfoUploaded");
    return result;
}

} // namespace kyv
