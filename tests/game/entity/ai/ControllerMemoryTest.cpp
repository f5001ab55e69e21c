// The controller's event memory, its sharing of events with the squad and
// the advice it gives the brains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "tests/game/entity/ai/ControllerFixture.h"

namespace kyv::controllertest {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Feeds events and target reports to a controller and checks what it remembers, which brains hear
// of it and what advice it then gives. Events go in through onGameEvent and take their time from
// the world clock when they are built, so a test moves the clock first and builds the event after.
// Results are read from the controller's event and target lists, from the events each recording
// brain kept, and from the advice calls. The helper turns stored events into plain names, so a
// whole list can be compared at once.
std::vector<std::string> namesOf(const std::vector<GameEvent>& events)
{
    std::vector<std::string> names;
    for (const GameEvent& e : events)
        names.push_back(e.name.toUtf8());
    return names;
}

TEST_F(ControllerTest, AnEnemyLivingSubjectBecomesAKnownTargetAndTheEventIsStored)
{
    TestUnit* member = addUnit(1, {});
    TestUnit* enemy = addUnit(2, {3.0f, 0.0f, 0.0f});
    TestUnit* corpse = addUnit(2, {6.0f, 0.0f, 0.0f});
    corpse->alive = false;
    TestUnit* friendUnit = addUnit(1, {});
    // Strength 4.9 becomes value 4 because the fraction is dropped, not rounded; rounding would
    // give 5.
    controller->onGameEvent(event("seeTarget", member, enemy, 4.9f));
    controller->onGameEvent(event("seeTarget", member, corpse));
    controller->onGameEvent(event("seeTarget", member, friendUnit));
    ASSERT_EQ(controller->knownTargets().size(), 1u);
    EXPECT_EQ(controller->knownTargets().front().target, enemy->handle());
    EXPECT_EQ(controller->knownTargets().front().value, 4.0f); // the strength cut to a whole number
    EXPECT_EQ(controller->knownTargets().front().lastPosition, enemy->position);
    // The dead enemy and the squad mate are kept out of the targets but not out of the event
    // memory, so all three events count here.
    EXPECT_EQ(controller->events().size(), 3u);
}

TEST_F(ControllerTest, SeeTrapIsIgnoredAndARepeatedCorpseFromANonLooterIsStoredOnce)
{
    TestUnit* member = addUnit(1, {});
    TestUnit* corpse = addUnit(2, {});
    corpse->alive = false;
    // The fixture lists "seeTrap" among the known event names, so it is dropped for what it is and
    // not as an unknown name. Neither the memory nor the raising member's own brain gets it.
    controller->onGameEvent(event("seeTrap", member, corpse));
    EXPECT_TRUE(controller->events().empty());
    EXPECT_TRUE(brainOf(member).heard.empty());

    controller->onGameEvent(event("seeCorpse", member, corpse));
    controller->onGameEvent(event("seeCorpse", member, corpse));
    EXPECT_EQ(controller->events().size(), 1u);
    EXPECT_TRUE(controller->hasEventAbout(corpse->handle()));
    // The stored event has a real subject, and a null handle must not match it.
    EXPECT_FALSE(controller->hasEventAbout(EntityHandle()));
}

TEST_F(ControllerTest, ALooterReportsTheSameCorpseEveryTime)
{
    TestUnit* member = addUnit(1, {});
    auto* looter = static_cast<BaseAI*>(BaseAI::ClassTypeBaseAI.create(true));
    ASSERT_NE(looter, nullptr);
    looter->nature = WideString("Looter");
    // The looter takes the place of the recording brain. From here on brainOf(member) must not be
    // called, since it casts the attached entity to RecordingBrain without a check.
    member->setAttached(looter->handle());
    TestUnit* corpse = addUnit(2, {});
    corpse->alive = false;
    controller->onGameEvent(event("seeCorpse", member, corpse));
    controller->onGameEvent(event("seeCorpse", member, corpse));
    EXPECT_EQ(controller->events().size(), 2u);
}

TEST_F(ControllerTest, TheThirtyFirstEventPushesOutTheOldestAndOldEventsGoWhenTheNextArrives)
{
    TestUnit* member = addUnit(1, {});
    controller->setCommunicate(0);
    // The events are stamped 200000 to 200030. Storing the 31st drops the one stamped 200000, the
    // "caughtThief", so 30 remain and the front is stamped 200001.
    for (int32_t i = 0; i < 31; ++i) {
        world().gameTimeMs = 200000 + i;
        controller->onGameEvent(event(i == 0 ? "caughtThief" : "hearCombat", member, nullptr));
    }
    ASSERT_EQ(controller->events().size(), 30u);
    EXPECT_EQ(controller->events().front().time, 200001);

    // Exactly 120 s old stays; older goes once the next event arrives, not before.
    world().gameTimeMs = 200002 + 120000;
    // The clock reads 320002. The event from 200001 is 120001 ms old and goes, while the one from
    // 200002 is exactly 120000 ms old and becomes the front.
    controller->onGameEvent(event("tookDamage", member, nullptr));
    EXPECT_EQ(controller->events().front().time, 200002);
    world().gameTimeMs = 200030 + 120001;
    // Moving the clock does not trim anything by itself: the 29 events from 200002 to 200030 are
    // still there beside the new one, though each is now too old.
    EXPECT_EQ(controller->events().size(), 30u);
    // At 320031 even the event from 200030 is 120001 ms old, so this arrival clears all 29. The
    // earlier "tookDamage", 29 ms old, stays.
    controller->onGameEvent(event("tookDamage", member, nullptr));
    EXPECT_EQ(namesOf(controller->events()), (std::vector<std::string>{"tookDamage", "tookDamage"}));
}

TEST_F(ControllerTest, CommunicateDecidesWhichMembersHearAnEvent)
{
    // Origin at 0; members at 5, 10.9 and 11 along x; the subject at 30, a member near it at 40.
    TestUnit* origin = addUnit(1, {});
    TestUnit* near = addUnit(1, {5.0f, 0.0f, 0.0f});
    TestUnit* edge = addUnit(1, {10.9f, 0.0f, 0.0f});
    TestUnit* out = addUnit(1, {11.0f, 0.0f, 0.0f});
    TestUnit* byTarget = addUnit(1, {40.0f, 0.0f, 0.0f});
    TestUnit* enemy = addUnit(2, {30.0f, 0.0f, 0.0f});
    struct Case {
        int32_t communicate;
        std::vector<TestUnit*> hear;
    };
    const std::vector<TestUnit*> all{origin, near, edge, out, byTarget};
    // Level 0 reaches the origin alone. Level 3 reaches 10.9 but not 11 units from the origin, and
    // also the member at 40, which is far from the origin but 10 from the subject. Level 10
    // reaches the whole squad.
    for (const Case& c : {Case{0, {origin}}, Case{3, {origin, near, edge, byTarget}}, Case{10, all}}) {
        SCOPED_TRACE(c.communicate);
        // Brains add to what they heard, so each case has to start from empty lists for the counts
        // of 1 and 0 to hold.
        for (TestUnit* unit : all)
            brainOf(unit).heard.clear();
        controller->setCommunicate(c.communicate);
        controller->onGameEvent(event("seeTarget", origin, enemy));
        for (TestUnit* unit : all) {
            const bool expected = std::find(c.hear.begin(), c.hear.end(), unit) != c.hear.end();
            EXPECT_EQ(brainOf(unit).heard.size(), expected ? 1u : 0u) << unit->position.x;
        }
    }
    // "overrideFlee" reaches everyone whatever the level, which stays as it was.
    controller->setCommunicate(0);
    for (TestUnit* unit : all)
        brainOf(unit).heard.clear();
    // There is no origin or subject to measure a distance from, and level 0 would otherwise keep
    // the event from the squad.
    controller->onGameEvent(event("overrideFlee", nullptr, nullptr));
    for (TestUnit* unit : all)
        EXPECT_EQ(brainOf(unit).heard.size(), 1u);
    EXPECT_EQ(controller->getCommunicate(), 0);
}

TEST_F(ControllerTest, ASleepingMemberHearsOnlyTheEventsItRaised)
{
    // Both members stand at the same spot, so distance cannot be what keeps the event from the
    // sleeper.
    TestUnit* sleeper = addUnit(1, {});
    TestUnit* awake = addUnit(1, {});
    brainOf(sleeper).sleeping = true;
    controller->onGameEvent(event("hearCombat", awake, nullptr));
    EXPECT_TRUE(brainOf(sleeper).heard.empty());
    EXPECT_EQ(brainOf(awake).heard.size(), 1u);
    controller->onGameEvent(event("tookDamage", sleeper, nullptr));
    ASSERT_EQ(brainOf(sleeper).heard.size(), 1u);
    EXPECT_EQ(brainOf(sleeper).heard[0].name.toUtf8(), "tookDamage");
}

TEST_F(ControllerTest, RepeatedReportsStrengthenSlowlyAndValuesStayWithinTen)
{
    TestUnit* t = addUnit(2, {});
    struct Step {
        int32_t value;
        bool keepLower;
        float expected;
    };
    // A repeat adds 0.1 whatever lower or equal value it reports: 3, 3.1, 3.2, then 3.3 on a
    // report of 2. A first report of 12 is cut to 10. With keepLower the smaller value wins, so 5
    // falls to 2 and a later 4 leaves it at 2. Values of 9 and of 0 gain nothing from a repeat.
    const std::vector<std::vector<Step>> runs = {
        {{3, false, 3.0f}, {3, false, 3.1f}, {3, false, 3.2f}, {2, false, 3.3f}},
        {{12, false, 10.0f}, {12, false, 10.0f}},
        {{5, false, 5.0f}, {2, true, 2.0f}, {4, true, 2.0f}},
        {{9, false, 9.0f}, {9, false, 9.0f}, {0, false, 9.0f}},
        {{0, false, 0.0f}, {0, false, 0.0f}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        // A fresh controller per run keeps one run's value from strengthening the next.
        Controller* c = Controller::createInWorld();
        for (const Step& step : runs[r]) {
            c->addTarget(t->handle(), step.value, step.keepLower);
            // A repeated report has to update the existing entry; a second entry for the same
            // target would fail here.
            ASSERT_EQ(c->knownTargets().size(), 1u);
            EXPECT_NEAR(c->knownTargets().front().value, step.expected, 1e-5f);
        }
    }
}

TEST_F(ControllerTest, TheOldestTargetsAreTrimmedToTenUnlessTheOldestHasFullValue)
{
    std::vector<TestUnit*> targets;
    for (int32_t i = 0; i < 12; ++i)
        targets.push_back(addUnit(2, {}));
    for (int32_t oldest : {10, 9}) {
        SCOPED_TRACE(oldest);
        Controller* c = Controller::createInWorld();
        c->addTarget(targets[0]->handle(), oldest, false);
        for (int32_t i = 1; i < 11; ++i)
            c->addTarget(targets[static_cast<size_t>(i)]->handle(), 5, false);
        // Eleven targets are reported. If the first has value 9 it is dropped and ten remain; if
        // it has the full 10 it blocks the trimming and all eleven stay.
        EXPECT_EQ(c->knownTargets().size(), oldest == 10 ? 11u : 10u);
        EXPECT_EQ(c->knownTargets().front().target, targets[10]->handle());
        // A report of a known target moves it to the front.
        c->addTarget(targets[3]->handle(), 5, false);
        EXPECT_EQ(c->knownTargets().front().target, targets[3]->handle());
    }
}

TEST_F(ControllerTest, SuggestTargetPrefersASeenTargetFurtherAwayOverAnUnseenNearOne)
{
    TestUnit* observer = addUnit(1, {});
    TestUnit* seen = addUnit(2, {20.0f, 0.0f, 0.0f});  // 20 x 20 = 400
    TestUnit* unseen = addUnit(2, {0.0f, 0.0f, 5.0f}); // 25 + 1000 = 1025
    TestUnit* hidden = addUnit(2, {1.0f, 0.0f, 0.0f});
    TestUnit* dead = addUnit(2, {2.0f, 0.0f, 0.0f});
    TestUnit* ally = addUnit(1, {1.0f, 0.0f, 0.0f});
    hidden->hidden = true;
    dead->alive = false;
    // Sight pairs are viewer first, target second. The hidden enemy and the ally are put in sight
    // at 1 unit, where they would score 1, so they can lose just by being hidden or on the same
    // side.
    world().sight.insert({observer->handle().value(), seen->handle().value()});
    world().sight.insert({observer->handle().value(), hidden->handle().value()});
    world().sight.insert({observer->handle().value(), ally->handle().value()});
    for (TestUnit* t : {seen, unseen, hidden, dead, ally})
        controller->addTarget(t->handle(), 5, false);

    EntityHandle chosen;
    controller->suggestTarget(chosen, observer->handle(), true);
    EXPECT_EQ(chosen, seen->handle());
    // With the flag off, the dead target 2 units away beats the seen one at 20, although no sight
    // is recorded for it. The hidden enemy and the ally are nearer still, at 1, and are again
    // passed over.
    controller->suggestTarget(chosen, observer->handle(), false);
    EXPECT_EQ(chosen, dead->handle());

    // Equal scores: the older report wins.
    TestUnit* twin = addUnit(2, {-20.0f, 0.0f, 0.0f});
    world().sight.insert({observer->handle().value(), twin->handle().value()});
    // The twin also scores 20 x 20 = 400 and, as the latest report, sits in front of the older
    // one, so the first entry found must not win a tie.
    controller->addTarget(twin->handle(), 5, false);
    controller->suggestTarget(chosen, observer->handle(), true);
    EXPECT_EQ(chosen, seen->handle());

    Controller* empty = Controller::createInWorld();
    // A handle left over from an earlier choice shows that an empty memory clears the output and
    // does not leave it untouched.
    chosen = seen->handle();
    empty->suggestTarget(chosen, observer->handle(), true);
    EXPECT_TRUE(chosen.isNull());
}

TEST_F(ControllerTest, PriorityAggressionAndDamageAdviceFromTheMemory)
{
    TestUnit* member = addUnit(1, {});
    TestUnit* enemy = addUnit(2, {});
    // An unknown target gets 0.1, not zero. Once it is known with the top value of 10, the
    // priority is 1.0.
    EXPECT_FLOAT_EQ(controller->getTargetPriority(member->handle(), enemy->handle()), 0.1f);
    // With no combat event in memory the answer is true as well, so true does not prove that a
    // fight is going on.
    EXPECT_TRUE(controller->aggressionHolds());
    EXPECT_EQ(controller->timeSinceDamaged(member->handle()), -1);

    controller->addTarget(enemy->handle(), 10, false);
    EXPECT_FLOAT_EQ(controller->getTargetPriority(member->handle(), enemy->handle()), 1.0f);

    controller->onGameEvent(event("tookDamage", member, enemy));
    world().gameTimeMs += 2500;
    EXPECT_EQ(controller->timeSinceDamaged(member->handle()), 2500);
    EXPECT_EQ(controller->onTookDamage(member->handle()), 2500);
    EXPECT_EQ(controller->latestCombatEvent().name.toUtf8(), "tookDamage");

    // Defaults hold a fight for 30 s; aggression 0 against priority 10 not at all.
    world().gameTimeMs += 27500;
    EXPECT_TRUE(controller->aggressionHolds());
    world().gameTimeMs += 1;
    EXPECT_FALSE(controller->aggressionHolds());
    controller->setAggression(0);
    controller->setMoveTypePriority(10);
    // This puts the clock back to 200000, the time of the damage. At age 0 the fight still holds
    // even with aggression 0, and at 1 ms it does not.
    world().gameTimeMs -= 30001;
    EXPECT_TRUE(controller->aggressionHolds());
    world().gameTimeMs += 1;
    EXPECT_FALSE(controller->aggressionHolds());

    // Once the subject is dead no combat event is left: the squad is free again.
    enemy->alive = false;
    EXPECT_TRUE(controller->aggressionHolds());
}

TEST_F(ControllerTest, NearestCorpseAndEventsOfTypeSearchTheStoredCorpses)
{
    TestUnit* looker = addUnit(1, {});
    TestUnit* far = addUnit(2, {9.0f, 0.0f, 0.0f});
    TestUnit* near = addUnit(2, {3.0f, 0.0f, 0.0f});
    for (TestUnit* corpse : {far, near}) {
        corpse->alive = false;
        // The farther corpse is reported first, so the order of reports cannot explain why the
        // nearer one is found.
        controller->onGameEvent(event("seeCorpse", looker, corpse));
    }
    far->carries = WideString("keycard");
    EntityHandle found;
    controller->findNearestCorpse(found, looker->handle(), WideString());
    EXPECT_EQ(found, near->handle());
    controller->findNearestCorpse(found, looker->handle(), WideString("keycard"));
    EXPECT_EQ(found, far->handle());
    // The handle still holds the far corpse from the call before, so a null result means a failed
    // search clears it.
    controller->findNearestCorpse(found, looker->handle(), WideString("none"));
    EXPECT_TRUE(found.isNull());

    // Three filler events show that the output is replaced and not added to: two corpses are
    // expected, not five.
    std::vector<GameEvent> out(3);
    controller->eventsOfType(WideString("seeCorpse"), out);
    EXPECT_EQ(out.size(), 2u);
    // A name absent from the fixture's event list empties the output and is also reported, and the
    // report reaches reports() through the sink set in SetUp.
    controller->eventsOfType(WideString("noSuchEvent"), out);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(reports().find("Unknown event requested: noSuchEvent"), std::string::npos);
    EXPECT_NE(reports().find("game/entity/ai/game-event"), std::string::npos);
}

} // namespace
} // namespace kyv::controllertest
