// Speech: the speech-list block's two tags, the line choice over keys the
// speech table lacks, idle chatter of sleeping and alert guards, talking to a
// unit (the dialogue, the voice with its clean variant, the wrist computer),
// the speech file's error line and the event names a picker offers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "common/Options.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/WorldBrain.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "game/script/Conditions.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "tests/game/world/MemorySoundFiles.h"
#include "tests/game/world/SquadFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// A brain whose sleep and alertness the test sets.
class TestBrain : public Entity {
public:
    bool isSleeping() override { return sleeping; }
    // The world wakes a brain through this setter, and isSleeping reads the same field, so a test
    // can set the flag directly and later read there whether the world changed it.
    void setSleeping(bool flag) override { sleeping = flag; }
    bool isAlert() override { return alert; }
    bool sleeping = false;
    bool alert = false;
};

// A speaking unit: alive, placed on the map, with its speech names.
class Speaker : public SquadUnit {
public:
    // The two names lead to different records: idle speech looks the random one up among the
    // KindList records, a conversation looks the click one up among the KindNode records. An empty
    // or unknown name finds nothing to say.
    WideString randomSpeech() override { return random; }
    WideString clickSpeech() override { return click; }
    WideString random;
    WideString click;
};

// What the in-game screen was asked to show.
class SpeechScreen : public WorldHandler {
public:
    void floatText(EntityHandle unit, const WideString& text, halcyx::Color32 colour) override
    {
        // Unit index and text go into one string, such as "3 ZZzzz" for unit 3, so one comparison
        // checks who spoke, what was said and how often.
        floated.push_back(std::to_string(unit.index()) + " " + text.toUtf8());
        lastColour = colour.value();
    }
    void openDialogue(EntityHandle speaker, EntityHandle unit, const WideString& text) override
    {
        // Speaker first, then the unit spoken to: "3>5 welcome" is unit 3 greeting unit 5.
        dialogues.push_back(std::to_string(speaker.index()) + ">" + std::to_string(unit.index()) + " " +
                            text.toUtf8());
    }
    std::vector<std::string> floated;
    std::vector<std::string> dialogues;
    uint32_t lastColour = 0;
};

// Counts the starts of the trigger it sits in.
class SpeechCounter : public TriggerAction {
public:
    // Keeps the address of the caller's counter, not a copy, so the counter must stay in place for
    // as long as the trigger holding this action exists.
    explicit SpeechCounter(int32_t& starts_) : starts(&starts_) {}
    WideString getName() const override { return WideString("Test Speech Counter"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return nullptr; }
    void start() override { ++*starts; }
    bool poll() override { return true; }
    int32_t* starts;
};

// Runs the world with sound files held in memory and a recording screen in place of the game's.
// The units come from addSpeaker, the records from addRecord and the texts from text(); eventsOf
// then tells which speech events a call fired.
class MissionSpeechTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        files_ = halcyx::RefPtr<MemorySoundFiles>::adopt(new MemorySoundFiles);
        files_->install();
        // The world gets a plain pointer to a member of this fixture, so TearDown has to take it
        // back before the fixture goes.
        world().setHandler(&screen_);
    }
    void TearDown() override
    {
        // The units were never really on the map.
        for (Speaker* unit : speakers_)
            unit->footprint = {};
        world().setHandler(nullptr);
        // Undoes install() while files_ still holds the device; the file manager outlives a single
        // test, and a device left in it would serve its files to the next one.
        halcyx::fileManager.removeDevice(files_.get());
        WorldFixture::TearDown();
    }

    // Makes a unit with a brain of its own, both owned by the world's entities. After a second
    // call brain_ points to the newer unit's brain; reach an earlier one through brainOf.
    Speaker& addSpeaker()
    {
        auto* unit = static_cast<Speaker*>(world().entities().addEntity(std::make_unique<Speaker>()));
        // A footprint that is not empty is what makes the unit count as placed on the map. It is
        // set by hand without registering the unit there, which is why TearDown empties it again.
        unit->footprint = {0, 0, 4, 4};
        brain_ = static_cast<TestBrain*>(world().entities().addEntity(std::make_unique<TestBrain>()));
        unit->brain = brain_->handle();
        speakers_.push_back(unit);
        return *unit;
    }
    // A record of the kind with lines given as key and event pairs (null: none).
    SpeechNode& addRecord(uint8_t kind, const char* name, std::vector<std::pair<const char*, const char*>> lines,
                          const char* defaultEvent = "")
    {
        SpeechNode node;
        node.kind = kind;
        node.name = WideString(name);
        for (size_t i = 0; i < lines.size(); ++i) {
            node.lines[i] = WideString(lines[i].first);
            node.events[i] = WideString(lines[i].second);
        }
        node.defaultEvent = WideString(defaultEvent);
        world().speechNodes.push_back(node);
        // The reference points into the world's own list. Use it before the next addRecord or a
        // clear, as the list may move its records when it grows.
        return world().speechNodes.back();
    }
    // The cast is unchecked and holds just for units made by addSpeaker, whose brains are
    // TestBrains.
    static TestBrain& brainOf(Speaker& unit) { return *static_cast<TestBrain*>(unit.brain.get()); }
    void text(const char* key, const char* value) { world().speechText.insert(WideString(key), WideString(value)); }

    // The speech events fired while `say` runs, in order.
    std::vector<std::string> eventsOf(const std::function<void()>& say)
    {
        std::vector<std::string> fired;
        std::vector<WideString> names;
        // The names are gathered before `say` runs, so the records must be in the world by then;
        // an event that no record names is not noticed.
        world().collectSpeechEventNames(names);
        // Sized once and not grown afterwards, because each SpeechCounter keeps the address of its
        // element.
        std::vector<int32_t> starts(names.size(), 0);
        for (size_t i = 0; i < names.size(); ++i) {
            auto trigger = std::make_unique<Trigger>();
            auto condition = std::make_unique<ConditionSpeechOccured>();
            condition->node = names[i];
            trigger->addProperty(std::move(condition));
            trigger->addProperty(std::make_unique<SpeechCounter>(starts[i]));
            trigger->computeEventMask();
            world().triggers.add(std::move(trigger));
        }
        say();
        // The triggers must go before `starts` does, since their counters point into it. Clearing
        // them also keeps a later eventsOf call from counting twice.
        world().triggers.clear();
        // The result follows the order of the collected names, with a name repeated for each
        // start: names "fallback" and "shout" with counts 0 and 2 give "shout", "shout".
        for (size_t i = 0; i < names.size(); ++i)
            for (int32_t n = 0; n < starts[i]; ++n)
                fired.push_back(names[i].toUtf8());
        return fired;
    }

    halcyx::RefPtr<MemorySoundFiles> files_;
    SpeechScreen screen_;
    std::vector<Speaker*> speakers_;
    // Brain of the unit added last; null until addSpeaker has run.
    TestBrain* brain_ = nullptr;
};

TEST_F(MissionSpeechTest, TheMisspelledBlockTagLoadsAndIsWrittenCorrectly)
{
    addRecord(SpeechNode::KindList, "chatter", {{"A", "eventA"}});
    Written first;
    ASSERT_TRUE(world().writeSpeechLists(first.out));
    std::string bytes = first.bytes();
    const size_t tag = bytes.find("<speechList>");
    ASSERT_NE(tag, std::string::npos);
    // Both tags are 12 characters long, so the swap shifts nothing behind it and `tag` is still
    // the right offset for the third spelling below.
    bytes.replace(tag, 12, "<speachList>");

    // Emptied first, so that the one record found afterwards can only have come from the bytes.
    world().speechNodes.clear();
    halcyx::BIStream in = readerOf(bytes);
    ASSERT_TRUE(world().readSpeechLists(in));
    ASSERT_EQ(world().speechNodes.size(), 1u);
    EXPECT_EQ(world().speechNodes[0].name.toUtf8(), "chatter");
    Written again;
    ASSERT_TRUE(world().writeSpeechLists(again.out));
    EXPECT_NE(again.bytes().find("<speechList>"), std::string::npos);
    EXPECT_EQ(again.bytes().find("<speachList>"), std::string::npos);

    bytes.replace(tag, 12, "<speechLisT>");
    halcyx::BIStream wrong = readerOf(bytes);
    EXPECT_FALSE(world().readSpeechLists(wrong));
    // The list still held the record of the good read before this call, so a refused block also
    // leaves no earlier records behind.
    EXPECT_TRUE(world().speechNodes.empty());
}

TEST_F(MissionSpeechTest, OnlyLinesWithTextAreSaidAndTheirEventOrTheDefaultFires)
{
    Speaker& guard = addSpeaker();
    text("THIRD", "the third line");
    const struct {
        const char* event;
        const char* fired;
    } cases[] = {{"thirdEvent", "thirdEvent"}, {"", "fallback"}};
    // The same spoken line is tried with an event of its own and with a blank one; the blank one
    // has to fall back to the record's default event.
    for (const auto& c : cases) {
        world().speechNodes.clear();
        const SpeechNode& record =
            addRecord(SpeechNode::KindList, "chatter", {{"MISSING1", "e1"}, {"MISSING2", "e2"}, {"THIRD", c.event}},
                      "fallback");
        // Two of the three lines have no text, so a choice over all three would miss for some
        // seeds. Whatever the seed, the third line must come out.
        for (uint32_t seed : {1u, 2u, 77u, 12345u}) {
            world().rng().seed = seed;
            screen_.floated.clear();
            const std::vector<std::string> fired =
                eventsOf([&] { EXPECT_TRUE(world().sayListLine(record, guard.handle())); });
            EXPECT_EQ(fired, std::vector<std::string>{c.fired}) << "seed " << seed;
            EXPECT_EQ(screen_.floated, std::vector<std::string>{std::to_string(guard.handle().index()) +
                                                                " the third line"});
            EXPECT_EQ(screen_.lastColour, 0xFFFFFFFFu) << "opaque white";
            // The choice costs a single draw, with no second try for lines lacking text: seed 1
            // becomes 214013 + 2531011 = 2745024. A further draw would shift every later random
            // result of the world.
            EXPECT_EQ(world().rng().seed, seed * 214013u + 2531011u) << "one step of the world's generator";
        }
    }

    // No line with text, a dead speaker or one off the map: nothing is said, nothing drawn.
    world().speechNodes.clear();
    const SpeechNode& silent = addRecord(SpeechNode::KindList, "silent", {{"MISSING1", "e1"}});
    world().rng().seed = 5;
    EXPECT_FALSE(world().sayListLine(silent, guard.handle()));
    // With no candidate line the generator is left alone, so a silent record does not disturb the
    // world's random sequence.
    EXPECT_EQ(world().rng().seed, 5u);
    const SpeechNode& said = addRecord(SpeechNode::KindList, "said", {{"THIRD", ""}});
    guard.alive = false;
    EXPECT_FALSE(world().sayListLine(said, guard.handle()));
    // Brought back to life before the footprint is emptied, so that each refusal has just one
    // cause.
    guard.alive = true;
    guard.footprint = {};
    EXPECT_FALSE(world().sayListLine(said, guard.handle()));
}

TEST_F(MissionSpeechTest, ASleepingGuardSnoresAndAnAlertOneSaysNothing)
{
    Speaker& guard = addSpeaker();
    guard.random = WideString("guardTalk");
    text("IDLE", "quiet night");
    // A node record shares the list's name on purpose. Idle speech must pass it over, so
    // "nodeEvent" may not turn up in any case below.
    addRecord(SpeechNode::KindNode, "guardTalk", {{"IDLE", "nodeEvent"}});
    addRecord(SpeechNode::KindList, "guardTalk", {{"IDLE", "idleEvent"}});
    const std::string unit = std::to_string(guard.handle().index());
    // Alertness is weighed before sleep: a guard who is both does not even snore. The snore floats
    // over the unit but counts as nothing said, so the call returns false and no event fires.
    const struct {
        const char* what;
        bool sleeping, alert, said;
        std::vector<std::string> floated, fired;
    } cases[] = {
        {"asleep", true, false, false, {unit + " ZZzzz"}, {}},
        {"alert", false, true, false, {}, {}},
        {"alert and asleep", true, true, false, {}, {}},
        {"idle", false, false, true, {unit + " quiet night"}, {"idleEvent"}},
    };
    for (const auto& c : cases) {
        brain_->sleeping = c.sleeping;
        brain_->alert = c.alert;
        screen_.floated.clear();
        bool said = false;
        const std::vector<std::string> fired = eventsOf([&] { said = world().sayIdleSpeech(guard.handle()); });
        EXPECT_EQ(said, c.said) << c.what;
        EXPECT_EQ(screen_.floated, c.floated) << c.what;
        EXPECT_EQ(fired, c.fired) << c.what;
    }

    // The brains' idle think reaches the world's speech.
    brain_->sleeping = true;
    brain_->alert = false;
    screen_.floated.clear();
    // Same path as above but entered through the brain's side; only the floating text is checked,
    // as the snore fires no event.
    WorldBrain::forCurrentWorld()->sayIdleSpeech(guard.handle());
    EXPECT_EQ(screen_.floated, std::vector<std::string>{unit + " ZZzzz"});
}

TEST_F(MissionSpeechTest, TalkingShowsTheLineVoicesItAndNotesItOnceInTheWristComputer)
{
    halcyx::soundManager.useOfflineMixer(true);
    ASSERT_TRUE(halcyx::soundManager.init());
    // The option is global to the program, so its value is kept here and put back once the filter
    // checks are done.
    const bool filter = kyv::options.languageFilter;
    // Voices are looked for in the speech file's folder under the line's key: this file and the
    // key HELLO give missions/talk/HELLO.mp3.
    world().header.speechFile = WideString("missions/talk/talk.txt");
    files_->addSound("missions/talk/HELLO.mp3");
    files_->addSound("missions/talk/BYE.mp3");
    // Only BYE gets a clean variant, so BYE and HELLO between them cover both outcomes of the
    // filter.
    files_->addSound("missions/talk/BYEclean.mp3");
    Speaker& trader = addSpeaker();
    trader.click = WideString("traderTalk");
    trader.setCustomName(WideString("Trader"));
    trader.position = halcyx::Vector3(0.0f, 0.0f, 0.0f);
    Speaker& hero = addSpeaker();
    hero.position = halcyx::Vector3(4.0f, 0.0f, 0.0f);
    // brain_ belongs to the hero by now, so the trader's brain is reached through brainOf. It
    // starts asleep to make the waking visible.
    brainOf(trader).sleeping = true;
    text("HELLO", "welcome");
    text("BYE", "farewell");
    addRecord(SpeechNode::KindNode, "traderTalk", {{"HELLO", "greeted"}});
    const std::string pair =
        std::to_string(trader.handle().index()) + ">" + std::to_string(hero.handle().index()) + " ";

    // Talking twice separates what repeats from what does not: the event and the dialogue come
    // each time, the note in the wrist computer once.
    for (int round = 0; round < 2; ++round) {
        const std::vector<std::string> fired =
            eventsOf([&] { EXPECT_TRUE(world().startConversation(trader.handle(), hero.handle())); });
        EXPECT_EQ(fired, std::vector<std::string>{"greeted"});
    }
    EXPECT_EQ(screen_.dialogues, (std::vector<std::string>{pair + "welcome", pair + "welcome"}));
    // The hero stands 4 units along x from the trader, so the direction to him is (1, 0, 0), and
    // that is what row 2 of the turned orientation must hold.
    EXPECT_EQ(trader.orientation.row(2).x, 1.0f) << "the speaker turns to the listener";
    EXPECT_FALSE(brainOf(trader).sleeping) << "the speaker's brain wakes";
    ASSERT_EQ(world().kadletPageNames.size(), 1u);
    EXPECT_EQ(world().kadletPageNames[0].toUtf8(), "Trader");
    EXPECT_EQ(world().kadletPageKeys[0].size(), 1u) << "the line is noted once";
    const halcyx::PlayingSound* voice = halcyx::soundManager.findSound(World::SpeechVoiceId);
    ASSERT_NE(voice, nullptr);
    // HELLO has no clean file, so this name holds whichever way the language filter stood when the
    // test began.
    EXPECT_EQ(voice->name.toUtf8(), "missions/talk/HELLO.mp3");
    EXPECT_EQ(voice->channel, World::SpeechChannel);

    // Under the language filter the clean voice plays where there is one, else the plain one.
    kyv::options.languageFilter = true;
    EXPECT_EQ(World::voiceFile(WideString("missions/talk"), WideString("HELLO")).toUtf8(), "missions/talk/HELLO.mp3");
    EXPECT_EQ(World::voiceFile(WideString("missions/talk"), WideString("BYE")).toUtf8(), "missions/talk/BYEclean.mp3");
    // A key that is no plain name names no voice.
    for (const char* key : {"../BYE", "a/b", "", "x.y"})
        EXPECT_TRUE(World::voiceFile(WideString("missions/talk"), WideString(key)).isEmpty()) << key;
    kyv::options.languageFilter = filter;

    // A speaker whose click speech names no record says nothing.
    trader.click = WideString("nobody");
    screen_.dialogues.clear();
    // The record and the texts are still there; the unknown name alone makes the conversation
    // fail, and no empty dialogue opens.
    EXPECT_FALSE(world().startConversation(trader.handle(), hero.handle()));
    EXPECT_TRUE(screen_.dialogues.empty());
    halcyx::soundManager.uninit();
}

TEST_F(MissionSpeechTest, AMissionWithoutItsOwnSpeechFileSaysSoAndKeepsTheGenericTexts)
{
    files_->files["locale/game/generic_mission.txt"] = "GENERIC = \"from the generic file\"\n";
    files_->files["missions/own/own.txt"] = "OWN = \"from the mission\"\n";
    // Without a screen the messages wait in the queue.
    world().setHandler(nullptr);
    // A key without text comes back as itself, so "OWN" in the last column means the mission's
    // texts were not loaded. A null message stands for an empty queue, any other for exactly one
    // waiting message.
    const struct {
        const char* speechFile;
        const char* message; // null: none
        const char* own;
    } cases[] = {
        {"missions/own/own.txt", nullptr, "from the mission"},
        {"", "error loading speech file ", "OWN"},
        {"missions/none/none.txt", "error loading speech file missions/none/none.txt", "OWN"},
    };
    for (const auto& c : cases) {
        // The queue belongs to the World class, not to one world, so messages from an earlier case
        // or test would spoil the count.
        World::clearMessageQueue();
        world().header.speechFile = WideString();
        // The cases share one world, so each load must also drop the texts of the one before:
        // after the first case OWN had a text, and in the second it must be gone.
        world().loadSpeechFile(WideString(c.speechFile));
        EXPECT_EQ(world().speechTextOrKey(WideString("GENERIC")).toUtf8(), "from the generic file") << c.speechFile;
        EXPECT_EQ(world().speechTextOrKey(WideString("OWN")).toUtf8(), c.own) << c.speechFile;
        EXPECT_EQ(World::queuedMessageCount(), c.message ? 1u : 0u) << c.speechFile;
    }
}

TEST_F(MissionSpeechTest, PickersListNamesOnceAndAPickedSpeechEventFires)
{
    Speaker& guard = addSpeaker();
    text("L1", "one");
    // The event "shout" stands on two lines, and the second line has no key, so it can be
    // collected as a name but its line cannot be said.
    addRecord(SpeechNode::KindList, "chatter", {{"L1", "shout"}, {"", "shout"}}, "fallback");
    addRecord(SpeechNode::KindNode, "talk", {{"L1", "answer"}}, "fallback");
    // A second record of the same name, with a blank event and no default: it may add neither a
    // second "chatter" nor an empty event name.
    addRecord(SpeechNode::KindList, "chatter", {{"L1", ""}});
    std::vector<WideString> lists{WideString("None")};
    // The collectors add to the vector they are given, so an entry put in beforehand, such as
    // "None", stays in front.
    world().collectSpeechListNames(lists);
    std::vector<WideString> nodes;
    world().collectSpeechNodeNames(nodes);
    std::vector<WideString> events;
    world().collectSpeechEventNames(events);
    const auto utf8 = [](const std::vector<WideString>& names) {
        std::vector<std::string> out;
        for (const WideString& name : names)
            out.push_back(name.toUtf8());
        return out;
    };
    EXPECT_EQ(utf8(lists), (std::vector<std::string>{"None", "chatter"}));
    EXPECT_EQ(utf8(nodes), (std::vector<std::string>{"talk"}));
    // A record's default event comes before those of its lines, records follow in list order, and
    // a name already present is skipped: "fallback" and "shout" from the first, then just "answer"
    // from the second.
    EXPECT_EQ(utf8(events), (std::vector<std::string>{"fallback", "shout", "answer"}));

    // The event picked from the list is the one the line fires.
    const std::vector<std::string> fired =
        eventsOf([&] { EXPECT_TRUE(world().sayListLine(world().speechNodes[0], guard.handle())); });
    EXPECT_EQ(fired, std::vector<std::string>{"shout"});
}

TEST_F(MissionSpeechTest, TheActorSheetOffersTheWorldsSpeechListsAndNodes)
{
    // Records without lines are enough here, since the sheet offers names alone.
    addRecord(SpeechNode::KindList, "chatter", {});
    addRecord(SpeechNode::KindNode, "talk", {});
    addRecord(SpeechNode::KindList, "gossip", {});
    auto* actor = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
    std::vector<ToolBarParam> params;
    actor->getPropertyValues(params, true);
    // Gathers the choices of the parameters with this name in their order. A parameter that is
    // missing or has no choices gives an empty list, which fails the comparison.
    const auto choicesOf = [&params](const char* name) {
        std::vector<std::string> out;
        for (const ToolBarParam& param : params)
            if (param.name == WideString(name) && !param.choices.empty())
                for (const WideString& choice : param.choices)
                    out.push_back(choice.toUtf8());
        return out;
    };
    EXPECT_EQ(choicesOf("Random Speech"), (std::vector<std::string>{"None", "", "chatter", "gossip"}));
    // Click speech may name either kind, nodes first and lists after a blank entry, while random
    // speech is offered the lists alone. The order follows the world's records: "chatter" was
    // added before "gossip".
    EXPECT_EQ(choicesOf("Click Speech"), (std::vector<std::string>{"None", "", "talk", "", "chatter", "gossip"}));
}

} // namespace
} // namespace kyv::test
