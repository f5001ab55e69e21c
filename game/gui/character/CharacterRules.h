#pragma once
// The character screen's decisions as plain functions: which widgets a flags
// byte shows, how values are coloured and worded, how the portrait lists are
// picked, read and stepped, and the limits of a skill-point step. The screen
// (WCharacter) builds and refreshes its widgets from these answers.
#include <cstdint>
#include <vector>

#include "halcyx/math/ColorVector.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Attributes;

namespace character {

// The bits of the flags byte the screen is opened with.
enum Flag : uint8_t {
    Creation = 1,
    FollowSelection = 2,
    Unchecked = 4,
    AnyRace = 8,
    NewCharacter = 16,
    LevelUpButton = 32,
    Multiplayer = 64,
    ReadOnly = 128,
};

// The flags as booleans.
struct Flags {
    explicit Flags(uint8_t bits);
    bool creation = false;
    bool followSelection = false;
    bool unchecked = false;
    bool anyRace = false;
    bool newCharacter = false;
    bool levelUpButton = false;
    bool multiplayer = false;
    bool readOnly = false;
};

// The widgets a screen of the flags has (inGame: an in-game main window exists).
struct Widgets {
    bool saveButton = false;    // created (hidden until a race-first history is loaded)
    bool cancelButton = false;
    bool fullFrame = false;     // 800 x 600 with the filler art
    bool portrait = false;      // portrait, figure and the figure's arrows
    bool portraitArrows = false;
    bool colours = false;
    bool toughGuy = false;
    bool statButtons = false;   // statistics plus and minus, the points spinner
    bool tagBoxes = false;
    bool traitsGrid = false;
    bool tabs = false;
    bool levelUp = false;
    bool skillSlider = false;
    bool squadPanel = false;
    bool perkChoiceAtOpen = false;
};
Widgets widgetsFor(const Flags& flags, bool inGame);

// Colours of the screen.
extern const halcyx::ColorVector colorDefault;
extern const halcyx::ColorVector colorRaised;
extern const halcyx::ColorVector colorLowered;
extern const halcyx::ColorVector colorValue;
extern const halcyx::ColorVector colorTagged;
extern const halcyx::ColorVector colorUntaggedAlt;
extern const halcyx::ColorVector colorWhite;

// The neutral colour, raised above the unmodified value, lowered below it.
halcyx::ColorVector compareColour(int32_t finalValue, int32_t unmodified, const halcyx::ColorVector& neutral);
// A counter's colour: lowered when negative, else white.
halcyx::ColorVector counterColour(int32_t value);
// The colour moved 40% of the way to white.
halcyx::ColorVector towardWhite(const halcyx::ColorVector& colour);

// The rating text number of a statistic: the value clamped to 1..10.
int32_t statRating(int32_t value);

// The experience and next-level numbers as shown, with their suffix ('K', 'M' or 0).
struct ExperienceLine {
    int32_t experience = 0;
    int32_t next = 0;
    char16_t suffix = 0;
};
ExperienceLine experienceLine(int32_t experience, int32_t next);

// The age a typed text gives: its leading digits (0 when none), saturating at the largest integer.
int32_t parseAge(const halcyx::WideString& text);

// Whether a checked skill step to the new base value is allowed: at most 300, not below the committed value.
bool skillStepAllowed(int32_t newValue, int32_t committedValue);
// The base-value step of one skill point: doubled for a tagged skill.
int32_t skillStep(int32_t step, bool tagged);
// The highest skill value a point may reach.
constexpr int32_t SkillCap = 300;

// The seven portrait lists.
enum PortraitList : int32_t { Male, Female, Hornmaw, Dog, Sallowkin, Robot, Hulker, NoList, ListCount = NoList };
// The list files, in list order.
extern const char* const portraitListFiles[ListCount];
// The list of a race and sex: the races with lists of their own, else (humans, "KYV", included)
// the female list for sex 1 and the male list otherwise.
PortraitList portraitListFor(const halcyx::WideString& race, int32_t sex);
// The simple names among the lines (others skipped).
std::vector<halcyx::WideString> portraitNames(const std::vector<halcyx::WideString>& lines);
// The index after a step of -1 or +1, wrapping at both ends, within 0..count-1 (0 for an empty list).
int32_t stepPortrait(int32_t index, int32_t count, int32_t step);

// The optional-trait entries a character of the block's race may hold, in name-list order, at most 16.
std::vector<int32_t> offeredTraits(const Attributes& block);
// The most rows of the traits grid and the trait pickers.
constexpr int32_t TraitRows = 16;

} // namespace character
} // namespace kyv
