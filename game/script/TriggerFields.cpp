/*
 * Wraps the stream's property calls so that like fields are declared with the same kind, default
 * and visibility, and gives actions short ways to reach the world. The stream's mode decides how
 * much is prepared: choice lists are filled only in the editor's passes, and the other modes get
 * empty ones. World queries start from an empty result, so without a current world tagged returns
 * nothing found.
 */
#include "game/script/TriggerFields.h"

#include <cstdarg>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerWorld.h"

namespace kyv::triggerfields {

using halcyx::WideString;

namespace {

constexpr int32_t kShown = TriggerFieldKind::Shown;
constexpr const char* kActionSource = "script/trigger_action";

} // namespace

bool editorPass(const EntityStream& stream)
{
    return stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
}

bool listPass(const EntityStream& stream)
{
    return editorPass(stream) || stream.mode() == EntityStream::Dump;
}

int32_t listHeight(const std::vector<WideString>& choices)
{
    // Three choices give 18 * 3 + 5 = 59; an empty list gives 5.
    return 18 * static_cast<int32_t>(choices.size()) + 5;
}

std::vector<WideString> choicesOf(std::initializer_list<const char*> texts)
{
    std::vector<WideString> list;
    for (const char* entry : texts)
        list.emplace_back(entry);
    return list;
}

void choice(EntityStream& stream, const char* key, WideString& field, const char* defaultValue,
            std::initializer_list<const char*> texts)
{
    // Declaring a field happens in every mode, so building the texts is skipped where no editor
    // sheet needs them.
    const std::vector<WideString> list = editorPass(stream) ? choicesOf(texts) : std::vector<WideString>();
    stream.choiceProperty(key, field, defaultValue, list, listHeight(list), kShown);
}

void unitName(EntityStream& stream, const char* key, WideString& field)
{
    stream.stringProperty(key, field, "", TriggerFieldKind::UnitName, {}, 0, kShown);
}

void playerSelection(EntityStream& stream, const char* key, PlayerSelection& field)
{
    // The stream works on a packed copy in a local. Unpacking it afterwards is what brings a value
    // the stream has changed back into the field; when nothing changed, the same selection is
    // packed and unpacked.
    int16_t packed = field.packed();
    stream.charProperty(key, packed, PlayerSelection().packed(), TriggerFieldKind::PlayerSelection, kShown);
    field = PlayerSelection::fromPacked(packed);
}

void location(EntityStream& stream, const char* key, WideString& field)
{
    stream.stringProperty(key, field, "Anywhere", TriggerFieldKind::Location, {}, 0, kShown);
}

void missionTextChoice(EntityStream& stream, const char* key, WideString& field)
{
    std::vector<WideString> keys;
    TriggerWorld* world = TriggerWorld::current();
    if (world != nullptr && editorPass(stream))
        world->collectMissionTextKeys(keys);
    stream.choiceProperty(key, field, "", keys, 300, kShown);
}

void integer(EntityStream& stream, const char* key, int32_t& field, int32_t defaultValue)
{
    stream.intProperty(key, field, defaultValue, TriggerFieldKind::Integer, kShown);
}

void boolean(EntityStream& stream, const char* key, bool& field, bool defaultValue)
{
    stream.boolProperty(key, field, defaultValue, TriggerFieldKind::Boolean, kShown);
}

void text(EntityStream& stream, const char* key, WideString& field)
{
    stream.textProperty(key, field, "", kShown);
}

std::vector<EntityHandle> tagged(const WideString& tag)
{
    std::vector<EntityHandle> found;
    if (TriggerWorld* world = TriggerWorld::current())
        world->findTaggedEntities(tag, found);
    return found;
}

std::vector<int32_t> playersOf(const PlayerSelection& selection)
{
    std::vector<int32_t> players;
    selection.collectPlayers(players);
    return players;
}

void warnAction(const char* warning)
{
    // The warning goes in as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    halcyx::reportErrorAt(halcyx::warningChannel, kActionSource, 0, "%s", warning);
}

WideString describe(const char* format, ...)
{
    // The 8-bit pattern widened, then formatted by the 16-bit rules.
    const WideString pattern(format);
    va_list args;
    va_start(args, format);
    WideString out;
    out.vformat(pattern.c_str(), args);
    va_end(args);
    return out;
}

} // namespace kyv::triggerfields
