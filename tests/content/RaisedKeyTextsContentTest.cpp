// Every reason the world posts and every announcement it reads from the
// interface texts has its text in every shipped language table. The keys are
// read from the sources at test time, so a key added to the code without its
// text fails here: a Reason's key, postReasonKey, and the file-local helpers
// that take the key as "const char* key" need an "ent_" or "log_" text in
// game/reason.txt; keys built from a prefix and a number are expanded over the
// numbers the code can give.
#include "tests/content/RaisedKeyScan.h"

namespace {

using namespace raisedkeys;

class RaisedKeyTexts : public LanguageTables {};

TEST_F(RaisedKeyTexts, EveryReasonTheWorldPostsHasItsText)
{
    // The world side: everything of the game but its screens.
    const std::vector<Source> sources = sourcesBelow({"game"}, {"game/gui/", "game/widgets/", "game/net/"});
    std::set<std::string> raisers = {"postReasonKey"};
    static const std::regex helper(R"(Reason&?\s+(?:\w+::)?(\w+)\([^)]*const char\* key)");
    for (const Source& source : sources)
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), helper), end; it != end; ++it)
            raisers.insert((*it)[1].str());
    // The helpers this is known to find: a rename that hides them from the scan fails here.
    for (const char* known : {"orderKeyedReason", "crewRefusal", "damageReply", "refuse", "keyedReason"})
        EXPECT_TRUE(raisers.count(known)) << known;

    std::map<std::string, std::string> keys; // key, the file that raises it
    const auto numbers = numberedKeys();
    for (const Source& source : sources) {
        std::vector<Literal> literals = assignedLiterals(source.text, ".key = ");
        for (const std::string& raiser : raisers) {
            const std::vector<Literal> called = callLiterals(source.text, raiser);
            literals.insert(literals.end(), called.begin(), called.end());
        }
        for (const Literal& literal : literals) {
            if (!literal.prefixed) {
                keys.emplace(literal.word, source.path);
                continue;
            }
            const auto range = numbers.find(literal.word);
            ASSERT_NE(range, numbers.end())
                << source.path << " builds keys from \"" << literal.word << "\": list the numbers it appends";
            for (int32_t n : range->second)
                keys.emplace(literal.word + std::to_string(n), source.path);
        }
    }
    // A scan that finds nothing proves nothing.
    for (const char* sample : {"radDamage5", "vehicleFull", "scienceFailed", "stealCaught", "poisonDamage"})
        EXPECT_TRUE(keys.count(sample)) << sample;

    ASSERT_FALSE(locales().empty());
    for (const Locale& locale : locales())
        for (const auto& [key, path] : keys)
            EXPECT_TRUE(locale.has("game/reason.txt", "ent_" + key) || locale.has("game/reason.txt", "log_" + key))
                << locale.folder << ": no text for the reason \"" << key << "\" of " << path;
}

TEST_F(RaisedKeyTexts, EveryAnnouncementOfTheWorldHasItsInterfaceText)
{
    std::map<std::string, std::string> keys; // key, the file that reads it
    for (const Source& source : sourcesBelow({"game"}, {"game/gui/", "game/widgets/"}))
        for (const Literal& literal : callLiterals(source.text, "guiText().get"))
            keys.emplace(literal.word, source.path);
    EXPECT_TRUE(keys.count("objective_complete"));

    ASSERT_FALSE(locales().empty());
    for (const Locale& locale : locales())
        for (const auto& [key, path] : keys)
            EXPECT_TRUE(locale.has("gui/gui_text.txt", key))
                << locale.folder << ": no interface text for \"" << key << "\" of " << path;
}

} // namespace
