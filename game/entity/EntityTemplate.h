#pragma once
// An entity template made from a short text description: the class name,
// then settings of the entity editor's sheet, separated by ';', each
// "<property name> = <value>", for example
//   Physics; Display Name = knife; Sprite = sprites/items/knife
// A key that repeats under several groups is named "<group>/<property name>",
// for example "Mode[1]/Enable this mode".
// Values are set through the entity editor's sheet, so only what that sheet
// shows can be set. The template is stored through the entity record writer.
#include <string>
#include <utility>
#include <vector>

#include "game/entity/handle/EntityHandle.h"

namespace kyv {

class Entity;

class EntityTemplate {
public:
    // Reads a description; false with the reason in error when it is malformed.
    bool parse(const std::string& description, std::string& error);
    // A new entity of the class in the current table with the settings applied; null (reason in error) on failure.
    EntityHandle create(std::string& error) const;
    // Applies the settings to an entity (its class is not checked); false (reason in error) at the first
    // setting its sheet does not show or take, the settings before it applied.
    bool apply(Entity& entity, std::string& error) const;
    // The bytes of the ".ent" file of a description, whose entity path ("EntPath") names the file itself
    // (empty: none); false (reason in error) on failure. Uses the current entity table, or one of its
    // own while none is current; the entity made is destroyed after.
    static bool writeFile(const std::string& description, const std::string& entPath, std::string& bytes,
                          std::string& error);

    // The class name.
    const std::string& className() const { return className_; }
    // The settings (property name, value text) in description order.
    const std::vector<std::pair<std::string, std::string>>& settings() const { return settings_; }

private:
    std::string className_;
    std::vector<std::pair<std::string, std::string>> settings_;
};

} // namespace kyv
