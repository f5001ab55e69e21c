/*
 * Gives a character's trait values names and passes them to an EntityStream for reading, writing,
 * editing or printing. Look-ups by name go through the shared NameList, and describeProperties
 * uses the same name table for its integers, while sex travels as text and is turned back into a
 * number afterwards.
 */
#include "game/core/Traits.h"

#include <vector>

#include "game/core/AttributeProperties.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// Must follow the order of Traits::Index, as the position links a name to its value.
const char* const traitNames[Traits::Count] = {"experience",  "skillPoints", "tagsAvailable", "statsAvailable",
                                               "perksToTake", "rank",        "reputation",    "age",
                                               "bonusAC",     "sex",         "race"};

const char* const sexNames[3] = {"male", "female", "androgynous"};

} // namespace

const NameList Traits::names(traitNames, Traits::Count);

int32_t Traits::indexOf(const halcyx::WideString& name)
{
    return names.indexOf(name);
}

int32_t Traits::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = indexOf(name);
    // The test for -1 has to come before the array access.
    return i < 0 ? 0 : values[i];
}

void Traits::describeProperties(EntityStream& stream)
{
    using namespace attributeProperties;
    stream.group("Traits");
    // Sex is the enumerator with value 9 here, so the loop covers Experience to BonusAC; a new
    // integer value must be placed before it to be included.
    for (int32_t i = 0; i < Sex; ++i)
        stream.intProperty(traitNames[i], values[i], 0, kindInt, flags);

    // The sheet and the text print offer the three texts; the other passes carry the text alone.
    static const std::vector<halcyx::WideString> choices{halcyx::WideString(sexNames[Male]),
                                                         halcyx::WideString(sexNames[Female]),
                                                         halcyx::WideString(sexNames[Androgynous])};
    static const std::vector<halcyx::WideString> none;
    const EntityStream::Mode mode = stream.mode();
    const bool offerChoices =
        mode != EntityStream::Read && mode != EntityStream::Write && mode != EntityStream::Checksum;
    const int32_t sex = values[Sex];
    // A number outside 0 to 2 is presented as "male", which avoids reading past the name array.
    halcyx::WideString text(sex >= Male && sex <= Androgynous ? sexNames[sex] : sexNames[Male]);
    stream.choiceProperty("sex", text, sexNames[Male], offerChoices ? choices : none, 3, flags);
    // A text that comes back (read or edited) is stored as its number; any other text changes nothing.
    if (mode != EntityStream::Read && mode != EntityStream::Apply)
        return;
    for (int32_t i = Male; i <= Androgynous; ++i) {
        if (text == halcyx::WideString(sexNames[i]))
            values[Sex] = i;
    }
}

} // namespace kyv
