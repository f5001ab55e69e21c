#pragma once
// What the stock conditions and actions share when they declare their fields
// and reach the world: the field kinds they declare alike, the units of a tag,
// the players of a selection, warnings and descriptions.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"
#include "game/script/PlayerSelection.h"

namespace kyv {

class EntityStream;

namespace triggerfields {

// True while the stream builds or applies the editor's sheet: only then are choice lists needed.
bool editorPass(const EntityStream& stream);
// True in the editor's passes and the text print (choice lists of mission texts and speech).
bool listPass(const EntityStream& stream);
// 18 pixels per choice plus 5.
int32_t listHeight(const std::vector<halcyx::WideString>& choices);
// The texts as a list.
std::vector<halcyx::WideString> choicesOf(std::initializer_list<const char*> texts);
// A choice field whose fixed list is only built for the editor's sheet.
void choice(EntityStream& stream, const char* key, halcyx::WideString& field, const char* defaultValue,
            std::initializer_list<const char*> texts);
// A shown unit-name field, empty by default.
void unitName(EntityStream& stream, const char* key, halcyx::WideString& field);
// A shown player-selection field (one player, index 0, by default).
void playerSelection(EntityStream& stream, const char* key, PlayerSelection& field);
// A shown location field, "Anywhere" by default.
void location(EntityStream& stream, const char* key, halcyx::WideString& field);
// A choice of the current world's mission text keys (listed for the editor's sheet), open list 300 high.
void missionTextChoice(EntityStream& stream, const char* key, halcyx::WideString& field);
// A shown integer, boolean or text field.
void integer(EntityStream& stream, const char* key, int32_t& field, int32_t defaultValue);
void boolean(EntityStream& stream, const char* key, bool& field, bool defaultValue);
void text(EntityStream& stream, const char* key, halcyx::WideString& field);

// The handles registered under the tag in the current world, in registry order.
std::vector<EntityHandle> tagged(const halcyx::WideString& tag);
// The current world's players the selection denotes, in table order.
std::vector<int32_t> playersOf(const PlayerSelection& selection);
// Reports a warning of the trigger actions.
void warnAction(const char* text);
// The description of the format (16-bit rules: %s takes the chars of a WideString).
halcyx::WideString describe(const char* format, ...);

} // namespace triggerfields
} // namespace kyv

// Defines a stock property class's getName (its display name) and newInstance (a default object).
#define KYV_TRIGGER_PROPERTY_NAME(Class, displayName)                                                                  \
    halcyx::WideString Class::getName() const                                                                          \
    {                                                                                                                  \
        return halcyx::WideString(displayName);                                                                        \
    }                                                                                                                  \
    std::unique_ptr<TriggerProperty> Class::newInstance() const                                                        \
    {                                                                                                                  \
        return std::make_unique<Class>();                                                                              \
    }
