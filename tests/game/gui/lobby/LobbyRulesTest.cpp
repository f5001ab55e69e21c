// The lobby's rules: which slots, teams and colours a player is offered, what
// a choice changes, what the server keeps of a request, which mission paths
// the lobby reads, and the summary's values.
#include "game/net/LobbyRules.h"
#include "tests/game/gui/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using SlotNames = std::vector<std::string>;

// Turns the positions given by availableSlots into names, so an expected list reads as seat names.
// The order is kept and the vectors are compared whole, so an offer in another order fails as
// well.
SlotNames offeredNames(const MissionHeader& header, const std::vector<PlayerInfo>& players, const PlayerInfo& self)
{
    SlotNames names;
    // The rule hands back positions in the header's arrays, not seat numbers: with the seats of
    // the next test "Blue A" is position 2 but seat number 3.
    for (size_t slot : lobby::availableSlots(header, players, self))
        names.push_back(narrow(header.playerNames[slot]));
    return names;
}

class LobbyRules : public LobbyFixture {};

TEST_F(LobbyRules, SlotOffersFollowTheGameTypeTheTeamAndTheTakenSlots)
{
    // Each seat is a name, a seat number and a team: numbers 1 and 2 belong to team 1, 3 and 4 to
    // team 2. Number 1 is the "Human" seat, so it is missing from each expected list.
    const std::vector<Seat> seats = {{"Human", 1, 1}, {"Red A", 2, 1}, {"Blue A", 3, 2}, {"Blue B", 4, 2}};
    // An ownSlot of 0 means that the player has no seat yet, and a team of 0 that he has no team.
    struct Case {
        const char* what;
        int32_t gameType;
        uint16_t team;
        uint8_t ownSlot;
        SlotNames offered;
    };
    // Another player holds slot 4 in every case.
    const Case cases[] = {
        {"custom without a team: every free slot", 0, 0, 0, {"Red A", "Blue A"}},
        {"custom with a team: that team's free slots", 0, 2, 0, {"Blue A"}},
        {"skirmish: every free slot whatever the team", 1, 1, 0, {"Red A", "Blue A"}},
        {"assault: the team's slots only", 2, 1, 0, {"Red A"}},
        {"the own slot stays offered", 2, 2, 3, {"Blue A"}},
        {"a taken slot of the own team is not", 2, 2, 0, {"Blue A"}},
    };
    for (const Case& c : cases) {
        // The game type is part of the header, so each case needs a header of its own.
        const MissionHeader header = headerOf(c.gameType, {{"Red", 1}, {"Blue", 2}}, seats);
        const PlayerInfo self = entryOf(1, c.ownSlot, c.team);
        // The player himself is in the list too, so the rule has to tell his entry from the
        // others'. In the case with own slot 3, counting his own entry as a holder would leave an
        // empty offer instead of "Blue A".
        const std::vector<PlayerInfo> players = {self, entryOf(2, 4, 2, 1)};
        EXPECT_EQ(offeredNames(header, players, self), c.offered) << c.what;
    }
    // "Human" at index 1 is never offered; a "Human" elsewhere and another name at index 1 are.
    const MissionHeader other = headerOf(1, {}, {{"Human", 2, 0}, {"Leader", 1, 0}});
    // Both the name and the number 1 must match for a seat to be left out; here each seat meets
    // just one of the two. The player list is empty, so no seat can be missing for being taken.
    EXPECT_EQ(offeredNames(other, {}, entryOf(1)), (SlotNames{"Human", "Leader"}));
}

TEST_F(LobbyRules, ChoicesSetSlotAndTeamAsTheGameAsks)
{
    const std::vector<Seat> seats = {{"Red A", 2, 1}, {"Blue A", 3, 2}};
    // Custom: the slot brings its team.
    PlayerInfo self = entryOf(1);
    MissionHeader custom = headerOf(0, {{"Red", 1}, {"Blue", 2}}, seats);
    // The last argument is an entry of the shown list, where 0 is automatic and the offered slots
    // follow from 1. Without a team the offer is "Red A", "Blue A", so entry 2 is "Blue A" with
    // seat number 3 and team 2.
    lobby::chooseSlot(custom, {self}, self, 2);
    EXPECT_EQ(self.missionPlayer, 3);
    EXPECT_EQ(self.team, 2);
    // The same seat has moved from entry 2 to entry 1, because the new team shortens the offer. An
    // entry number therefore holds only for the state it was worked out from.
    EXPECT_EQ(lobby::slotEntry(custom, {self}, self), 1) << "only the own team's slot is offered now";
    // A team choice resets the slot to automatic.
    lobby::chooseTeam(custom, self, 1);
    EXPECT_EQ(self.team, 1);
    EXPECT_EQ(self.missionPlayer, 0);
    lobby::chooseTeam(custom, self, 0);
    EXPECT_EQ(self.team, 0);
    // Skirmish: the slot leaves the team alone.
    MissionHeader skirmish = headerOf(1, {{"Red", 1}, {"Blue", 2}}, seats);
    // The entry arrives with team 0 and slot 0 from the steps above, so a team brought by the slot
    // would show as 2 here.
    lobby::chooseSlot(skirmish, {self}, self, 2);
    EXPECT_EQ(self.missionPlayer, 3);
    EXPECT_EQ(self.team, 0);
    lobby::chooseSlot(skirmish, {self}, self, 0);
    EXPECT_EQ(self.missionPlayer, 0);
}

TEST_F(LobbyRules, TeamListStartsByTheHeaderFlagsAndShowsTheTeamWord)
{
    // These two texts are the possible first entries of the list, so the test can tell which of
    // them was picked.
    writeLocale("{gameSetupAutoSelect} = {Auto}\n{gameSetupNoTeam} = {None}\n");
    const auto entries = [](const MissionHeader& header) {
        std::vector<std::string> out;
        for (const WideString& entry : lobby::teamListEntries(header, nullptr))
            out.push_back(narrow(entry));
        return out;
    };
    // Two names carry the digit of their own team number, one with a blank and one without, and
    // both come out as the team word. "Team 9" has number 1 and is expected unchanged, like
    // "Raiders".
    MissionHeader header = headerOf(0, {{"Team 3", 3}, {"Team7", 7}, {"Team 9", 1}, {"Raiders", 2}}, {});
    header.teamsOnly = 0;
    // The team word is the fixed four units (the double-byte glyph path's two pairs), a blank and the digit.
    const std::string word = narrow(WideString(u"\u00D5\u00BD\u00B6\u00D3"));
    EXPECT_EQ(entries(header), (std::vector<std::string>{"None", word + " 3", word + " 7", "Team 9", "Raiders"}));
    // The flag alone turns the first entry from "None" to "Auto" in a custom game; the other
    // entries do not depend on it here.
    header.teamsOnly = 1;
    EXPECT_EQ(entries(header).front(), "Auto");
    // Without teams in the header only the first entry is left, which shows the choice made by the
    // game type alone.
    for (int32_t type : {2, 3})
        EXPECT_EQ(entries(headerOf(type, {}, {})), (std::vector<std::string>{"Auto"})) << type;
    EXPECT_EQ(entries(headerOf(1, {}, {})), (std::vector<std::string>{"None"}));
}

TEST_F(LobbyRules, ColoursOfOthersAreNotOfferedAndAnyNumberPicksOneOfTheSixteen)
{
    const PlayerInfo self = entryOf(1, 0, 0, 4);
    const std::vector<PlayerInfo> players = {self, entryOf(2, 0, 0, 0), entryOf(3, 0, 0, 5)};
    const std::vector<int32_t> offered = lobby::availableColours(players, self);
    // Of 16 colours, 0 and 5 are held by others, which leaves 14. The player's own colour 4 stays
    // in, although his entry is in the list.
    EXPECT_EQ(offered, (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The number wraps round at 16 and the result is never negative: -1 gives 15 and 17 gives 1. A
    // bare % in C++ would give -1 for the first.
    for (const auto& [colour, index] : std::vector<std::pair<int32_t, int32_t>>{{-1, 15}, {-16, 0}, {17, 1}, {5, 5}})
        EXPECT_EQ(lobby::colourIndex(colour), index) << colour;
}

TEST_F(LobbyRules, TheServerKeepsTheValueOfARefusedRequest)
{
    // In this game type a slot is bound to its team, so slot and team of a request have to fit
    // each other.
    const MissionHeader header = headerOf(2, {{"Red", 1}, {"Blue", 2}}, {{"Red A", 2, 1}, {"Blue A", 3, 2}, {"Blue B", 4, 2}});
    // The entry to fall back on: no slot, team 2, colour 3. The other player holds slot 3 and
    // colour 6.
    const PlayerInfo current = entryOf(1, 0, 2, 3);
    const std::vector<PlayerInfo> players = {current, entryOf(2, 3, 2, 6)};
    struct Case {
        const char* what;
        PlayerInfo wanted;
        PlayerInfo kept;
    };
    // Slot 2 is refused while team 2 is asked for, but accepted together with team 1, so the slot
    // is judged by the requested team and not by the current one. Colour -2 is refused rather than
    // wrapped to 14, which would be free.
    const Case cases[] = {
        {"a free slot of the own team", entryOf(1, 4, 2, 3), entryOf(1, 4, 2, 3)},
        {"a slot another holds", entryOf(1, 3, 2, 3), entryOf(1, 0, 2, 3)},
        {"a slot of another team", entryOf(1, 2, 2, 3), entryOf(1, 0, 2, 3)},
        {"a slot the mission does not have", entryOf(1, 9, 2, 3), entryOf(1, 0, 2, 3)},
        {"a team the mission does not have", entryOf(1, 0, 5, 3), entryOf(1, 0, 2, 3)},
        {"another team and its slot", entryOf(1, 2, 1, 3), entryOf(1, 2, 1, 3)},
        {"a colour another holds", entryOf(1, 0, 2, 6), entryOf(1, 0, 2, 3)},
        {"a colour outside the table", entryOf(1, 0, 2, -2), entryOf(1, 0, 2, 3)},
        {"a free colour", entryOf(1, 0, 2, 9), entryOf(1, 0, 2, 9)},
    };
    for (const Case& c : cases) {
        // checkRequest corrects the request in place, so it gets a copy and the table stays as
        // written.
        PlayerInfo wanted = c.wanted;
        lobby::checkRequest(header, players, current, wanted);
        EXPECT_EQ(wanted.missionPlayer, c.kept.missionPlayer) << c.what;
        EXPECT_EQ(wanted.team, c.kept.team) << c.what;
        EXPECT_EQ(wanted.colour, c.kept.colour) << c.what;
    }
}

TEST_F(LobbyRules, OnlyMissionFilesOfTheMissionFolderAreRead)
{
    // Upper and lower case are equal in folder and ending. A path that starts in the folder but
    // climbs with "..", a leading slash, a backslash, a drive letter, another ending, or an ending
    // without a name before it is turned down.
    const std::pair<const char*, bool> cases[] = {
        {"missions/assault/uphill battle.mis", true}, {"Missions/a.MIS", true},
        {"missions/../user/a.mis", false},           {"missions/a/../../b.mis", false},
        {"/missions/a.mis", false},                   {"missions\\a.mis", false},
        {"c:missions/a.mis", false},                  {"user/a.mis", false},
        {"missions/a.sav", false},                    {"missions/.mis", false},
    };
    for (const auto& [path, read] : cases)
        EXPECT_EQ(lobby::isMissionPath(wide(path)), read) << path;
}

TEST_F(LobbyRules, SummaryShowsTimesPointsAndUnlistedValues)
{
    // The texts differ from the keys and from each other, so a line found in the summary proves
    // which key was looked up.
    writeLocale("{abrev_minutes} = {min}\n{optionsNet_gameTimeLimitOn} = {Time}\n{optionsNet_timeOfDay} = {Hour}\n"
                "{tod_default} = {own}\n{tod_random} = {random}\n{tod_evening} = {evening}\n{tod_night} = {night}\n"
                "{optionsNet_bandwidth} = {Net}\n{optionsNet_bandwidth_hi} = {fast}\n{optionsNet_bandwidth_lo} = {slow}\n"
                "{optionsNet_LOS} = {Sight}\n{optionsGame_turnBased} = {Turns}\n{optionsNet_off} = {off}\n"
                "{optionsNet_pointsLimit} = {Limit}\n{optionsNet_pointsLimit_ctf} = {flags}\n");
    const auto summary = [](const MissionHeader& header, const GameOptions& options) {
        return narrow(lobby::summaryText(header, options, nullptr));
    };
    GameOptions options;
    // The points limit checked at the end is never set in this test; its 3 comes from these
    // defaults.
    options.setDefaults();
    const MissionHeader assault = headerOf(2, {}, {});
    struct TimeCase {
        float seconds;
        bool on;
        const char* line;
    };
    // Seconds are shown as minutes: 900 / 60 is the whole number 15 and gets no decimals, 930 / 60
    // is 15.5 and gets two. When the limit is off, the seconds do not appear at all.
    for (const TimeCase& c : {TimeCase{900.0f, true, "Time<C-> 15 min\n"}, TimeCase{930.0f, true, "Time<C-> 15.50 min\n"},
                              TimeCase{900.0f, false, "Time<C-> off\n"}}) {
        options.gameTimeLimit = c.seconds;
        options.gameTimeLimitOn = c.on;
        EXPECT_NE(summary(assault, options).find(c.line), std::string::npos) << c.seconds;
    }
    // 0 and -1 are special values for the mission's own time and a random one. The other hours
    // fall into named parts of the day, with 24.0 still counted as night.
    for (const auto& [hour, text] : std::vector<std::pair<float, const char*>>{
             {0.0f, "Hour<C-> own\n"}, {-1.0f, "Hour<C-> random\n"}, {17.9f, "Hour<C-> evening\n"}, {24.0f, "Hour<C-> night\n"}}) {
        options.timeOfDay = hour;
        EXPECT_NE(summary(assault, options).find(text), std::string::npos) << hour;
    }
    // Values no screen sets: a bandwidth shows the rate at or above it; other fields their number.
    options.bandwidth = 1;
    options.lineOfSightType = 7;
    options.turnBasedMulti = -3;
    // Kept as a string because the check for the missing points limit further down reads this same
    // summary, after the bandwidth has changed again.
    const std::string odd = summary(assault, options);
    EXPECT_NE(odd.find("Net:<C-> fast\n"), std::string::npos);
    EXPECT_NE(odd.find("Sight:<C-> 7\n"), std::string::npos);
    EXPECT_NE(odd.find("Turns:<C-> -3\n"), std::string::npos);
    // The smaller number is the faster rate: 1 was shown as the fast one, 5 is shown as the slow
    // one.
    options.bandwidth = 5;
    EXPECT_NE(summary(assault, options).find("Net:<C-> slow\n"), std::string::npos);
    // The points limit only for a team game, with the unit of its type.
    EXPECT_EQ(odd.find("Limit"), std::string::npos) << "assault is no team game";
    // Type 3 is a team game and takes its unit from the ctf text, hence "flags" after the number.
    EXPECT_NE(summary(headerOf(3, {}, {}), options).find("Limit<C-> 3 flags\n"), std::string::npos);
}

} // namespace
} // namespace lobbytest
