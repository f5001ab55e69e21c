// A reason about a thing without a localised name: the thing is called by the
// game's fixed stand-in word, held as double-byte text one byte per character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Reason.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/MessageWorldFake.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::FakeMessageWorld;
using test::fill;
using Lines = std::vector<std::string>;

TEST(NamelessThing, AReasonCallsAThingWithoutANameByTheStandInWord)
{
    halcyx::setReportSink([](const char*) {});
    FakeMessageWorld world;
    fill(world.reason, {{"ent_badItem", "Not with <thing>!"}, {"log_badItem", "<user> cannot use <thing>."}});
    const EntityHandle user = world.add(test::fake("Male", "Ardo"));
    const EntityHandle crate = world.add(test::fake("Thing", ""));
    Reason reason(Reason::BadItem);
    reason.thing = crate;
    reason.post(user);

    // The pronoun look-ups this table lacks are not what is tested.
    Lines shown;
    for (const std::string& line : world.shown)
        if (line.rfind("print|", 0) != 0)
            shown.push_back(line);
    static const char16_t units[] = {0x00D7, 0x00B0, 0x00D6, 0x00C3, 0};
    const std::string word = WideString(units).toUtf8();
    EXPECT_EQ(shown, (Lines{"debug|2|0|No localised name found.", "log|1|1|Ardo cannot use " + word + ".",
                                  "debug|2|0|No localised name found.", "float|1|0|Not with " + word + "!"}));
    halcyx::setReportSink(nullptr);
}

} // namespace
} // namespace kyv
