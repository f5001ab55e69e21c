/*
 * Answers the character screen's questions without touching a widget: what to show for a set of
 * flags, which colour or number a value gets, and which portraits and traits to offer. Flags
 * unpacks the opening byte and widgetsFor turns it into a widget set. The portrait functions work
 * in sequence: portraitListFor picks the list, portraitNames filters its lines and stepPortrait
 * moves through the result. The functions keep no state between calls.
 */
#include "game/gui/character/CharacterRules.h"

#include <limits>

#include "game/core/AttributeChanges.h"
#include "game/core/Attributes.h"
#include "game/gui/character/WPortrait.h"

namespace kyv::character {

using halcyx::ColorVector;
using halcyx::WideString;

Flags::Flags(uint8_t bits)
    : creation((bits & Creation) != 0), followSelection((bits & FollowSelection) != 0),
      unchecked((bits & Unchecked) != 0), anyRace((bits & AnyRace) != 0), newCharacter((bits & NewCharacter) != 0),
      levelUpButton((bits & LevelUpButton) != 0), multiplayer((bits & Multiplayer) != 0),
      readOnly((bits & ReadOnly) != 0)
{
}

// Bits combine freely. Creation with NewCharacter (1 + 16 = 17) gives the editing widgets and
// toughGuy but no tabs, while ReadOnly alone (128) leaves just fullFrame, portrait and tabs.
Widgets widgetsFor(const Flags& f, bool inGame)
{
    Widgets w;
    w.saveButton = !f.multiplayer && !f.readOnly;
    w.cancelButton = !f.readOnly;
    w.fullFrame = f.multiplayer || f.readOnly;
    w.portrait = f.creation || f.multiplayer || f.readOnly;
    w.portraitArrows = f.creation;
    w.colours = f.creation;
    w.toughGuy = f.newCharacter && !f.multiplayer;
    w.statButtons = f.creation;
    w.tagBoxes = f.creation;
    w.traitsGrid = f.creation;
    w.tabs = !f.creation;
    // Creation and ReadOnly each rule this out, even when Unchecked or LevelUpButton asks for it.
    w.levelUp = !f.creation && (f.unchecked || f.levelUpButton) && !f.readOnly;
    w.skillSlider = !f.creation && !f.readOnly;
    w.squadPanel = inGame && !f.readOnly;
    w.perkChoiceAtOpen = !f.readOnly;
    return w;
}

namespace {
constexpr ColorVector bytes(int r, int g, int b)
{
    return ColorVector(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}
} // namespace

const ColorVector colorDefault = bytes(255, 255, 255);
const ColorVector colorRaised = bytes(110, 160, 255);
const ColorVector colorLowered = bytes(255, 60, 30);
const ColorVector colorValue = bytes(60, 248, 0);
const ColorVector colorTagged = bytes(160, 160, 160);
const ColorVector colorUntaggedAlt = bytes(252, 252, 124);
const ColorVector colorWhite = bytes(255, 255, 255);

ColorVector compareColour(int32_t finalValue, int32_t unmodified, const ColorVector& neutral)
{
    if (finalValue > unmodified)
        return colorRaised;
    if (finalValue < unmodified)
        return colorLowered;
    return neutral;
}

ColorVector counterColour(int32_t value)
{
    return value < 0 ? colorLowered : colorWhite;
}

// Each channel covers 0.4 of its distance to 1: 0.2 becomes 0.2 + 0.8 * 0.4 = 0.52, and 1 stays 1.
ColorVector towardWhite(const ColorVector& c)
{
    return ColorVector(c.r + (1.0f - c.r) * 0.4f, c.g + (1.0f - c.g) * 0.4f, c.b + (1.0f - c.b) * 0.4f);
}

int32_t statRating(int32_t value)
{
    return value < 1 ? 1 : (value > 10 ? 10 : value);
}

ExperienceLine experienceLine(int32_t experience, int32_t next)
{
    ExperienceLine line{experience, next, 0};
    // The next-level number alone picks the unit, so both numbers share one suffix. 1234567 of
    // 1500000 is shown as 1234 and 1500 with K; a next value of 100000000 passes the second test
    // too and becomes 100 with M. The divisions drop the remainder.
    if (line.next >= 1000000) {
        line.experience /= 1000;
        line.next /= 1000;
        line.suffix = u'K';
        if (line.next >= 100000) {
            line.experience /= 1000;
            line.next /= 1000;
            line.suffix = u'M';
        }
    }
    return line;
}

int32_t parseAge(const WideString& text)
{
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    int32_t value = 0;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            break;
        const int32_t digit = c - u'0';
        // The test runs before the multiplication so that it cannot overflow. 2147483647 is still
        // read exactly, 2147483648 gives the largest integer, and further digits keep it there.
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    return value;
}

bool skillStepAllowed(int32_t newValue, int32_t committedValue)
{
    return newValue <= SkillCap && newValue >= committedValue;
}

int32_t skillStep(int32_t step, bool tagged)
{
    return tagged ? 2 * step : step;
}

// Indexed by PortraitList, so the order must match that enum.
const char* const portraitListFiles[ListCount] = {
    "tables/male.txt",      "tables/female.txt",  "tables/hornmaws.txt", "tables/dog.txt",
    "tables/sallowkins.txt", "tables/robots.txt", "tables/hulkers.txt",
};

PortraitList portraitListFor(const WideString& race, int32_t sex)
{
    // Races with a list of their own ignore the sex.
    if (race == WideString("Hornmaw"))
        return Hornmaw;
    if (race == WideString("Hulker"))
        return Hulker;
    if (race == WideString("Dog"))
        return Dog;
    if (race == WideString("Sallowkin"))
        return Sallowkin;
    if (race == WideString("RobotHumanoid"))
        return Robot;
    return sex == 1 ? Female : Male;
}

std::vector<WideString> portraitNames(const std::vector<WideString>& lines)
{
    std::vector<WideString> names;
    for (const WideString& line : lines)
        if (WPortrait::isSimpleName(line))
            names.push_back(line);
    return names;
}

int32_t stepPortrait(int32_t index, int32_t count, int32_t step)
{
    if (count <= 0)
        return 0;
    // With 5 portraits, a step of +1 from 4 gives 0 and a step of -1 from 0 gives 4.
    int32_t next = index + step;
    if (next < 0)
        next = count - 1;
    else if (next >= count)
        next = 0;
    return next < 0 ? 0 : (next >= count ? count - 1 : next);
}

std::vector<int32_t> offeredTraits(const Attributes& block)
{
    std::vector<int32_t> rows;
    // The limit counts accepted traits, not those examined. The result holds trait indexes, so a
    // row's position and its value can differ.
    for (int32_t index = 0; index < OTraits::Count && static_cast<int32_t>(rows.size()) < TraitRows; ++index)
        if (traitAllowedForRace(block, index))
            rows.push_back(index);
    return rows;
}

} // namespace kyv::character
