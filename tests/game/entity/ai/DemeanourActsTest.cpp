// The start and act functions of the ten demeanours, one decision table each.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/entity/ai/BrainWorldFixture.h"
#include "tests/support/TestFiles.h"

namespace braintest {
namespace {

// Gives the demeanour tests one common scene: a brain bound to a body, an enemy set as its target
// and a gun in use. The tests call a start or act function directly and look at the recorded
// calls, moves and positioning modes, together with the returned desire. Tests change this scene
// freely, so the tables put back what they depend on before each row.
class ActsTest : public BrainTest {
protected:
    ActsTest()
    {
        bind();
        enemy = addEntity<RecordingBody>(world);
        // With the body at the origin this is 5 units away (3, 4, 5 triangle), well within the
        // gun's range of 20.
        enemy->position = {3, 0, 4};
        gun = addEntity<RecordingBody>(world);
        gun->weapon = true;
        gun->range = 20.0f;
        body->activeItem = gun->handle();
        brain->target = enemy->handle();
        world.seeAll = true;
    }
    RecordingBody* enemy = nullptr;
    RecordingBody* gun = nullptr;
};

// One row of a decision table: arrange, then the expected result and a check of what was done.
struct Row {
    // The text goes into the failure trace, which is how a failing row is told from its
    // neighbours, as they share the same source lines in runRows.
    const char* what;
    std::function<void()> arrange;
    float expected;
    // May be null when the returned value says enough.
    std::function<void()> check;
};

// Runs reset, arrange, call and check in that order for each row. A row therefore states just its
// difference from the reset state and does not depend on the rows before it, as long as reset
// covers what they touch. A field added to a table's rows belongs in its reset too.
void runRows(const std::vector<Row>& rows, const std::function<void()>& reset, const std::function<float()>& call)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        reset();
        row.arrange();
        EXPECT_FLOAT_EQ(call(), row.expected);
        // Calling an empty std::function throws, so rows with a null check are skipped here.
        if (row.check)
            row.check();
    }
}

TEST_F(ActsTest, AttackStart)
{
    const auto reset = [&] {
        body->calls.clear();
        brain->evasions = 0;
        brain->positionModes.clear();
        brain->target = enemy->handle();
        body->injury = 0.0f;
        body->burrowed = false;
        // Set on purpose, so that the first row can see startAttack clear it.
        brain->suppressed = 1;
        // An unusual value that shows up in the result when startAttack passes on what positioning
        // returned, and so tells that path from the fixed 0.5 and 1.0.
        brain->positionResult = 0.7f;
    };
    const std::vector<Row> rows = {
        {"positions for the attack", [] {}, 0.7f,
         [&] {
             EXPECT_TRUE(body->called("stopMoving"));
             EXPECT_EQ(brain->suppressed, 0);
             EXPECT_FALSE(brain->moveFinished);
             ASSERT_EQ(brain->positionModes.size(), 1u);
             EXPECT_EQ(brain->positionModes[0], 0);
         }},
        {"no target, hurt: evades",
         [&] {
             // Both conditions are needed to evade: the next row also has no target but is unhurt,
             // and it goes on to position.
             brain->target = EntityHandle();
             body->injury = 0.3f;
         },
         0.5f, [&] { EXPECT_EQ(brain->evasions, 1); }},
        {"no target, unhurt: positions all the same", [&] { brain->target = EntityHandle(); }, 0.7f, nullptr},
        {"burrowed: waits", [&] { body->burrowed = true; }, 1.0f, [&] { EXPECT_TRUE(brain->positionModes.empty()); }},
    };
    runRows(rows, reset, [&] { return brain->startAttack(1.0f); });
}

TEST_F(ActsTest, AttackAct)
{
    // The reset describes a unit that can shoot: idle, ready, loaded, with a target and an even
    // chance, but out of cover. Left as it is, it positions in mode 1 and fires. The rows change
    // as little as possible from there to reach one branch.
    const auto reset = [&] {
        body->calls.clear();
        brain->positionModes.clear();
        brain->evasions = 0;
        brain->target = enemy->handle();
        brain->flee = false;
        brain->suppressed = 0;
        brain->fireReaction = 1.0f;
        brain->tactic = WideString("Hold");
        brain->tacticIndex = 0;
        brain->bodyInCover = false;
        brain->targetInCover = false;
        brain->chance = kyv::AttackCheck(50, 50, 0);
        brain->sideStepAllowed = 0;
        brain->moveFinished = 1;
        brain->positionResult = 0.8f;
        brain->lastTargetPosition = Vector3();
        squad->holds = true;
        body->path = false;
        body->moving = false;
        body->idle = true;
        body->ready = true;
        body->loaded = true;
        body->burrowed = false;
        body->injury = 0.0f;
        // Starts low so that rows in which the attack gives up can show the brain raising the
        // desire to flee, which is how it hands over to the other demeanour.
        demeanour("MoveFlee").desire = 0.1f;
        brain->turnDone = 0;
    };
    const std::vector<Row> rows = {
        {"should flee", [&] { brain->flee = true; }, 0.0f, [&] { EXPECT_GT(demeanour("MoveFlee").desire, 0.1f); }},
        {"suppressed, no reaction left",
         [&] {
             // Suppression alone keeps the attack going at 1.0, as the next row shows. Once no
             // fire reaction is left, it returns 0 and pushes the unit towards fleeing.
             brain->suppressed = 1;
             brain->fireReaction = 0.0f;
         },
         0.0f, [&] { EXPECT_GT(demeanour("MoveFlee").desire, 0.1f); }},
        {"suppressed still", [&] { brain->suppressed = 1; }, 1.0f, nullptr},
        {"no target, aggression holds", [&] { brain->target = EntityHandle(); }, 0.5f, nullptr},
        {"no target, aggression gone",
         [&] {
             brain->target = EntityHandle();
             squad->holds = false;
         },
         0.0f, nullptr},
        {"burrowed and hurt: comes out",
         [&] {
             body->burrowed = true;
             body->injury = 0.2f;
         },
         1.0f, [&] { EXPECT_TRUE(body->called("burrowOut")); }},
        {"moving to a target that moved away",
         [&] {
             body->moving = true;
             // The enemy is at (3, 0, 4), so it has moved about 4.6 units from this remembered
             // place and positioning runs again. In the next row the remembered place is (3, 0,
             // 3), just 1 unit off, and the unit walks on without positioning.
             brain->lastTargetPosition = Vector3(0, 0, 0.5f);
         },
         0.8f, [&] { EXPECT_EQ(brain->positionModes, std::vector<int32_t>{0}); }},
        {"moving to a target that stayed",
         [&] {
             body->moving = true;
             brain->lastTargetPosition = Vector3(3, 0, 3);
         },
         1.0f, [&] { EXPECT_TRUE(brain->positionModes.empty()); }},
        {"still on a path", [&] { body->path = true; }, 1.0f, [&] { EXPECT_FALSE(body->called("attack")); }},
        {"weapon empty: reloads, done", [&] { body->loaded = false; }, 1.0f,
         [&] {
             // An empty weapon ends the turn without a shot but still returns 1.0, so the attack
             // keeps its desire while the weapon is reloaded.
             EXPECT_TRUE(brain->turnDone);
             EXPECT_FALSE(body->called("attack"));
         }},
        {"in cover with a fair chance: fires at once", [&] { brain->bodyInCover = true; }, 1.0f,
         [&] {
             EXPECT_TRUE(body->called("attack"));
             EXPECT_EQ(body->attacked, enemy->handle());
             // Being in cover skips the positioning step, which is why several later rows set
             // bodyInCover when they want to test the shot alone.
             EXPECT_TRUE(brain->positionModes.empty());
         }},
        {"holding out of cover: positions (mode 1), then fires when idle", [] {}, 1.0f,
         [&] {
             // Positioning returned 0.8, yet the result is 1.0, because the idle unit goes on to
             // attack in the same call. The next row leaves it busy, and then the 0.8 comes back
             // and no attack follows.
             EXPECT_EQ(brain->positionModes, std::vector<int32_t>{1});
             EXPECT_TRUE(body->called("attack"));
         }},
        {"positioned but busy: waits",
         [&] {
             body->path = false;
             body->idle = false;
         },
         0.8f, [&] { EXPECT_FALSE(body->called("attack")); }},
        {"out of range out of cover: mode 5", [&] { brain->chance = kyv::AttackCheck(50, 50, 0x0010); }, 1.0f,
         [&] { EXPECT_EQ(brain->positionModes, std::vector<int32_t>{5}); }},
        {"retreating out of cover: mode 2",
         [&] {
             // The tactic's name and its index are set together here and in the flank row, so that
             // the two agree whichever of them the code consults.
             brain->tactic = WideString("Retreat");
             brain->tacticIndex = 2;
         },
         1.0f, [&] { EXPECT_EQ(brain->positionModes, std::vector<int32_t>{2}); }},
        {"flanking a covered target without a side step: mode 3",
         [&] {
             brain->tactic = WideString("Flank");
             brain->tacticIndex = 3;
             // Needed along with sideStepAllowed at 0 from the reset; the row's mode 3 is for a
             // flanking unit whose target is covered and which may not side step.
             brain->targetInCover = true;
         },
         1.0f, [&] { EXPECT_EQ(brain->positionModes, std::vector<int32_t>{3}); }},
        {"blocked with a poor chance after moving: waits",
         [&] {
             brain->bodyInCover = true;
             // moveFinished is still 1 from the reset, so this unit has already moved and holds
             // its fire. The next row sets it to 0 and fails the shot itself, which leads to an
             // evasion.
             brain->chance = kyv::AttackCheck(5, 5, 0x0001);
         },
         1.0f, [&] { EXPECT_FALSE(body->called("attack")); }},
        {"a failed shot when the move is new: evades",
         [&] {
             brain->bodyInCover = true;
             brain->moveFinished = 0;
             body->attackResult = kyv::AttackCheck(0, 0, 0x0400);
         },
         1.0f, [&] { EXPECT_EQ(brain->evasions, 1); }},
    };
    runRows(rows, reset, [&] {
        // The result is kept in a variable so that the row's attack result can be cleared before
        // returning. The reset does not touch attackResult, and a failed shot would otherwise
        // carry over into later rows.
        const float result = brain->actAttack(1.0f);
        body->attackResult = kyv::AttackCheck();
        return result;
    });
}

TEST_F(ActsTest, FleeStartAndAct)
{
    const auto reset = [&] {
        body->calls.clear();
        brain->moves.clear();
        brain->suppressed = 0;
        brain->pathAttempts = 0;
        brain->target = enemy->handle();
        squad->taunts.clear();
        squad->moveType = WideString();
        squad->aggression = 5;
        squad->fleeValue = 1.0f;
        squad->fleeTo = Vector3(30, 0, 0);
        squad->mayMove = true;
        // With the squad's aggression at 5, an injury of 0.6 is enough to run and 0.4 is not, so
        // the limit for this squad lies between the two.
        body->injury = 0.6f;
        body->standing = true;
        body->moving = false;
        body->idle = true;
        body->path = false;
        enemy->alive = true;
    };
    const std::vector<Row> starts = {
        {"hurt past the squad's aggression: runs", [&] { body->moving = false; }, 1.0f,
         [&] {
             ASSERT_EQ(brain->moves.size(), 1u);
             EXPECT_FLOAT_EQ(brain->moves[0].destination.x, 30.0f);
             EXPECT_TRUE(brain->moves[0].run);
             EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 10.0f);
             EXPECT_EQ(brain->pathAttempts, 1);
         }},
        {"not hurt enough", [&] { body->injury = 0.4f; }, 0.0f, [&] { EXPECT_TRUE(brain->moves.empty()); }},
        {"the squad flees",
         [&] {
             body->injury = 0.0f;
             // The squad's move type overrides the injury test: this unit is unhurt and still
             // runs.
             squad->moveType = WideString("Flee");
         },
         1.0f, nullptr},
        {"nowhere to go, target dead",
         [&] {
             squad->fleeValue = 0.0f;
             enemy->alive = false;
         },
         0.0f, nullptr},
        {"crouching: stands first", [&] { body->standing = false; }, 0.5f,
         [&] { EXPECT_TRUE(body->called("raisePosture")); }},
        {"move refused", [&] { squad->mayMove = false; }, 1.0f, [&] { EXPECT_TRUE(brain->moves.empty()); }},
    };
    // In this table a refused move still returns 1.0 and merely records no move, unlike the starts
    // for cover, wandering and corpses, where a refusal returns 0.
    runRows(starts, reset, [&] { return brain->startFlee(1.0f); });

    // Movement is looked at first, so the first row needs no damage time. After that the result
    // depends on how long ago the squad was damaged: -1 stands for never, 40000 counts as long ago
    // and 1000 as lately.
    const std::vector<Row> acts = {
        {"still moving", [&] { body->moving = true; }, 1.0f, nullptr},
        {"never hurt", [&] { squad->sinceDamaged = -1; }, 0.0f, nullptr},
        {"hurt long ago, far away",
         [&] {
             squad->sinceDamaged = 40000;
             enemy->position = {100, 0, 0};
         },
         0.0f, nullptr},
        {"hurt lately, enemy in sight: flees on", [&] { squad->sinceDamaged = 1000; }, 1.0f,
         [&] { EXPECT_EQ(brain->moves.size(), 1u); }},
        {"hurt lately, nobody in sight: lies low",
         [&] {
             squad->sinceDamaged = 1000;
             // With nobody in sight there is nothing to run from, so the unit lowers its posture
             // and returns 0.5 without needing a destination.
             world.seeAll = false;
         },
         0.5f, [&] { EXPECT_TRUE(body->called("lowerPosture")); }},
    };
    // Extends the start table's reset by the two things the act rows change, sight and the enemy's
    // place. squad->sinceDamaged is not restored, so a row that depends on it has to set it
    // itself.
    runRows(
        acts,
        [&] {
            reset();
            world.seeAll = true;
            enemy->position = {3, 0, 4};
        },
        [&] { return brain->actFlee(1.0f); });
}

TEST_F(ActsTest, CoverStartAndAct)
{
    // The reset meets all the conditions for taking cover, and each refusing row breaks one of
    // them. This shows that any single one is enough to return 0.
    const auto reset = [&] {
        brain->moves.clear();
        body->attributes.stats.values[kyv::Stats::Intelligence] = 6;
        brain->targetRating = 0.5f;
        gun->range = 20.0f;
        enemy->position = {6, 0, 8}; // 10 units: proximity 0.67
        // A zero vector means that no cover was found, as a later row shows, so the point must
        // differ from the origin.
        brain->coverPoint = Vector3(2, 0, 2);
        squad->mayMove = true;
    };
    const std::vector<Row> starts = {
        {"takes cover", [] {}, 1.0f,
         [&] {
             ASSERT_EQ(brain->moves.size(), 1u);
             EXPECT_FLOAT_EQ(brain->moves[0].destination.x, 2.0f);
             EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 0.5f);
         }},
        {"too dull", [&] { body->attributes.stats.values[kyv::Stats::Intelligence] = 3; }, 0.0f, nullptr},
        {"target not worth it", [&] { brain->targetRating = 0.2f; }, 0.0f, nullptr},
        {"weapon too short", [&] { gun->range = 4.0f; }, 0.0f, nullptr},
        {"target too near",
         [&] {
             // About 1.4 units away, which is too near; 30 units in the next row is too far, while
             // the reset's 10 is accepted.
             enemy->position = {1, 0, 1};
         },
         0.0f, nullptr},
        {"target too far",
         [&] {
             enemy->position = {30, 0, 0};
         },
         0.0f, nullptr},
        {"no cover found", [&] { brain->coverPoint = Vector3(); }, 0.0f, nullptr},
        {"move refused", [&] { squad->mayMove = false; }, 0.0f, nullptr},
    };
    runRows(starts, reset, [&] { return brain->startCover(1.0f); });

    // While the target lives, cover returns 0 so that another demeanour can take over. The other
    // two rows therefore clear the target first to get past that check.
    const std::vector<Row> acts = {
        {"target alive: gives way", [] {}, 0.0f, nullptr},
        {"arrived: goes prone", [&] { brain->target = EntityHandle(); }, 0.0f, nullptr},
        {"under way",
         [&] {
             brain->target = EntityHandle();
             body->moving = true;
         },
         1.0f, [&] { EXPECT_EQ(brain->pathAttempts, 0); }},
    };
    // Puts back just the target and the movement flag. Other fields stay as the last start row
    // left them, so a new act row must set whatever else it relies on.
    runRows(
        acts,
        [&] {
            brain->target = enemy->handle();
            body->moving = false;
        },
        [&] { return brain->actCover(1.0f); });
}

TEST_F(ActsTest, WanderStartAndAct)
{
    const auto reset = [&] {
        brain->moves.clear();
        brain->waypointActions.clear();
        body->calls.clear();
        brain->waitUntil = -1.0f;
        // Chosen above 15 to make the modulo visible: 16 modulo 15 gives a stop distance of 1. The
        // tolerance uses the raised count, and 17 / 2 in whole numbers gives 8, not 8.5.
        brain->pathAttempts = 16;
        // The squad's urgency comes back as the result when the walk starts, hence the 5.0 in the
        // walking rows; with nothing wanted the result falls to 0.1.
        squad->urgency = 5.0f;
        // Must differ from the body's own place at the origin, since a destination of zero is the
        // "already there" case.
        squad->goTo = Vector3(10, 0, 0);
        squad->priority = 5;
        squad->mayMove = true;
        world.mode = 0;
        body->ready = true;
        body->path = false;
        body->moving = false;
        body->idle = true;
    };
    const std::vector<Row> starts = {
        {"walks to the squad's destination", [] {}, 5.0f,
         [&] {
             ASSERT_EQ(brain->moves.size(), 1u);
             EXPECT_FALSE(brain->moves[0].run);
             EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 1.0f); // 16 modulo 15
             EXPECT_FLOAT_EQ(brain->moves[0].tolerance, 8.0f);    // 17 / 2
             EXPECT_EQ(brain->currentTarget, EntityHandle());
         }},
        {"runs in turns", [&] { world.mode = 1; }, 5.0f, [&] { EXPECT_TRUE(brain->moves[0].run); }},
        {"runs for an urgent squad", [&] { squad->priority = 9; }, 5.0f, [&] { EXPECT_TRUE(brain->moves[0].run); }},
        {"nothing wanted", [&] { squad->urgency = 0.0f; }, 0.1f,
         [&] {
             // Having nothing to do also stops a walk in progress, so the unit does not carry on
             // to an older destination.
             EXPECT_TRUE(brain->moves.empty());
             EXPECT_TRUE(body->called("stopMoving"));
         }},
        {"already there", [&] { squad->goTo = Vector3(); }, 0.1f, nullptr},
        {"still waiting at a node", [&] { brain->waitUntil = world.time + 5.0f; }, 1.0f,
         [&] { EXPECT_EQ(brain->waypointActions, std::vector<bool>{false}); }},
        {"move refused", [&] { squad->mayMove = false; }, 0.0f, nullptr},
        {"not ready", [&] { body->ready = false; }, 1.0f, [&] { EXPECT_TRUE(brain->moves.empty()); }},
    };
    runRows(starts, reset, [&] { return brain->startWander(1.0f); });

    // On arrival actWander performs the waypoint action, sets the wait if the squad asks for a
    // pause, and goes on as startWander would. The last two rows show both outcomes.
    const std::vector<Row> acts = {
        {"on a path", [&] { body->path = true; }, 1.0f, nullptr},
        {"walking", [&] { body->moving = true; }, 1.0f, [&] { EXPECT_EQ(brain->pathAttempts, 0); }},
        {"arrived with a pause: acts and waits", [&] { squad->pause = 3.0f; }, 1.0f,
         [&] {
             EXPECT_FLOAT_EQ(brain->waitUntil, world.time + 3.0f);
             // The true entry comes from arriving. The false one is the same entry the start table
             // shows for a unit still waiting at a node, so the new wait takes effect within this
             // call.
             EXPECT_EQ(brain->waypointActions, (std::vector<bool>{true, false}));
         }},
        {"arrived without a pause: acts and starts the next leg", [&] { squad->pause = 0.0f; }, 5.0f,
         [&] {
             EXPECT_FLOAT_EQ(brain->waitUntil, -1.0f);
             EXPECT_EQ(brain->waypointActions, std::vector<bool>{true});
             // Without a pause the next leg begins at once: one move is recorded and the result is
             // the squad's urgency of 5, as from startWander.
             EXPECT_EQ(brain->moves.size(), 1u);
         }},
    };
    runRows(acts, reset, [&] { return brain->actWander(1.0f); });
}

TEST_F(ActsTest, AssistHealIsForRepairBotsOnly)
{
    // Has to exist before the call, because it can only collect warnings issued while it is alive.
    halcyx::test::WarningCapture warnings;
    EXPECT_FLOAT_EQ(brain->startAssistHeal(1.0f), 0.0f);
    EXPECT_TRUE(warnings.saw("base_ai_dem(638): warning: AI: Non reapir bot attempting to call assist heal"))
        << warnings.text();

    brain->nature = WideString("RepairBot");
    // The unit the world returns when the brain searches for a patient; startAssistHeal makes it
    // the current target.
    world.firstUnit = enemy->handle();
    EXPECT_FLOAT_EQ(brain->startAssistHeal(1.0f), 1.0f);
    EXPECT_EQ(brain->currentTarget, enemy->handle());

    // The act returns 1.0 in all three situations below, so the recorded skill call is what tells
    // them apart. The calls are not cleared in between, so the two checks for no skill must come
    // before the one that expects it.
    EXPECT_FLOAT_EQ(brain->actAssistHeal(1.0f), 1.0f);
    EXPECT_FALSE(body->called("skill")); // not hurt
    enemy->injury = 0.4f;
    body->moving = true;
    EXPECT_FLOAT_EQ(brain->actAssistHeal(1.0f), 1.0f);
    EXPECT_FALSE(body->called("skill")); // busy
    body->moving = false;
    EXPECT_FLOAT_EQ(brain->actAssistHeal(1.0f), 1.0f);
    EXPECT_TRUE(body->called("skill"));
}

TEST_F(ActsTest, EatCorpseStartAndAct)
{
    auto* corpse = addEntity<RecordingBody>(world);
    corpse->alive = false;
    corpse->position = {5, 0, 0};
    // The brain has no target here, because a worthy enemy is one of the reasons to break off; the
    // row that tests this sets the target itself.
    const auto reset = [&] {
        body->calls.clear();
        brain->moves.clear();
        squad->corpse = corpse->handle();
        squad->mayMove = true;
        brain->target = EntityHandle();
        brain->actionStarted = 0;
        body->withinReach = true;
        body->standing = true;
    };
    const std::vector<Row> starts = {
        {"goes to the corpse", [] {}, 1.0f,
         [&] {
             // startEatCorpse remembers the corpse in miscTarget, and actEatCorpse works from
             // that. The act table below sets it by hand because it does not run the start first.
             EXPECT_EQ(brain->miscTarget, corpse->handle());
             ASSERT_EQ(brain->moves.size(), 1u);
             EXPECT_FLOAT_EQ(brain->moves[0].destination.x, 5.0f);
             EXPECT_FLOAT_EQ(brain->moves[0].tolerance, 0.5f);
         }},
        {"no corpse", [&] { squad->corpse = EntityHandle(); }, 0.0f, nullptr},
        {"move refused", [&] { squad->mayMove = false; }, 0.0f, nullptr},
    };
    runRows(starts, reset, [&] { return brain->startEatCorpse(1.0f); });

    const std::vector<Row> acts = {
        {"at the corpse: eats", [] {}, 0.0f,
         [&] {
             EXPECT_TRUE(body->called("posture Magiclow"));
             EXPECT_TRUE(body->called("takeItems"));
             // Beginning the meal returns 0.0 and sets this flag; with the flag already set, the
             // next row returns 1.0. The flag keeps the posture and item steps from being started
             // over.
             EXPECT_EQ(brain->actionStarted, 1);
         }},
        {"already eating", [&] { brain->actionStarted = 1; }, 1.0f, nullptr},
        {"out of reach: goes again", [&] { body->withinReach = false; }, 1.0f,
         [&] { EXPECT_EQ(brain->moves.size(), 1u); }},
        {"hurt and a worthy enemy shows up",
         [&] {
             // Breaking off is shown with three things together: a target, a rating of 0.5 and an
             // injury. The injury is cleared again by the act table's own reset.
             brain->target = enemy->handle();
             brain->targetRating = 0.5f;
             body->injury = 0.1f;
         },
         0.0f, nullptr},
    };
    runRows(
        acts,
        [&] {
            reset();
            brain->miscTarget = corpse->handle();
            body->injury = 0.0f;
        },
        [&] { return brain->actEatCorpse(1.0f); });
}

TEST_F(ActsTest, IdleAndAlarmDemeanours)
{
    // Given a value first, so that the check after startIdleDemeanour can show the target being
    // dropped.
    brain->currentTarget = enemy->handle();
    EXPECT_FLOAT_EQ(brain->startIdleDemeanour(1.0f), 0.0f);
    EXPECT_EQ(brain->currentTarget, EntityHandle());
    EXPECT_TRUE(body->called("stopMoving"));
    EXPECT_FLOAT_EQ(brain->actIdleDemeanour(1.0f), 0.0f);

    // A plain entity is enough, as the brain hands its handle to the body's use call and the
    // recording body decides the outcome.
    auto* alarm = addEntity<kyv::Entity>(world);
    EXPECT_FLOAT_EQ(brain->startTriggerAlarm(1.0f), 0.0f); // none near
    brain->alarm = alarm->handle();
    EXPECT_FLOAT_EQ(brain->startTriggerAlarm(1.0f), 1.0f);
    EXPECT_TRUE(body->called("use"));
    // A failed use, here for reach, makes the start return 0 even though an alarm was found, so
    // the unit does not stay with an alarm it cannot work.
    body->useResult = kyv::Reason(kyv::Reason::BadReachRange);
    EXPECT_FLOAT_EQ(brain->startTriggerAlarm(1.0f), 0.0f);
    body->moving = true;
    EXPECT_FLOAT_EQ(brain->actTriggerAlarm(1.0f), 1.0f);
    body->moving = false;
    EXPECT_FLOAT_EQ(brain->actTriggerAlarm(1.0f), 0.0f);
}

TEST_F(ActsTest, InvestigateLooksCloserTheCalmerTheUnit)
{
    auto* corpse = addEntity<RecordingBody>(world);
    corpse->alive = false;
    squad->corpse = corpse->handle();
    EXPECT_FLOAT_EQ(brain->startInvestigate(1.0f), 1.0f);
    EXPECT_EQ(brain->miscTarget, corpse->handle());
    EXPECT_EQ(brain->moves.size(), 1u);

    // The results fit a viewing distance of 50 units times highestDesire. At 0.2 that is 10, so 11
    // is too far and 9 is near enough; at 1.0 it is 50, with 51 and 49 on either side.
    struct Case {
        float calm;
        float distance;
        float expected;
    };
    // Cleared so that a worthy enemy cannot end the look before the distance is tested.
    brain->target = EntityHandle();
    for (const Case& c :
         {Case{0.2f, 11.0f, 0.0f}, Case{0.2f, 9.0f, 1.0f}, Case{1.0f, 51.0f, 0.0f}, Case{1.0f, 49.0f, 1.0f}}) {
        // Set back for each case because a look from near enough sets it to 1, and actInvestigate
        // then goes on to the walk instead of testing the distance. The last case is a near one,
        // so the flag is left at 1 for the steps after the loop.
        brain->actionStarted = 0;
        brain->highestDesire = c.calm;
        corpse->position = {c.distance, 0, 0};
        EXPECT_FLOAT_EQ(brain->actInvestigate(1.0f), c.expected) << c.calm << " " << c.distance;
    }
    // Having looked, the unit walks on 10 units the way the dead one was going.
    EXPECT_EQ(brain->actionStarted, 1);
    brain->moves.clear();
    // The length of 2 shows that the direction is normalised: (0, 0, 2) becomes (0, 0, 1), and 10
    // units along it give z = 10. Used as it is, it would give 20.
    corpse->moveDirection = {0, 0, 2};
    EXPECT_FLOAT_EQ(brain->actInvestigate(1.0f), 1.0f);
    ASSERT_EQ(brain->moves.size(), 1u);
    EXPECT_FLOAT_EQ(brain->moves[0].destination.z, 10.0f);
    EXPECT_FALSE(brain->moves[0].run);
    EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 3.0f);
    // A dead unit that was not moving gives no direction to follow, so the investigation ends with
    // 0.
    corpse->moveDirection = {};
    EXPECT_FLOAT_EQ(brain->actInvestigate(1.0f), 0.0f);
    // A worthy enemy ends the look.
    brain->target = enemy->handle();
    brain->targetRating = 0.3f;
    EXPECT_FLOAT_EQ(brain->actInvestigate(1.0f), 0.0f);
}

} // namespace
} // namespace braintest
