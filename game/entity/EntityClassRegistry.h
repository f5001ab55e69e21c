#pragma once
// The registry of entity classes: one factory per class, in the order the
// classes registered at start-up; a factory's position is its class index.
// Files name classes by name (or by an index into a class-name table that
// travels with them), so creating an entity by name is two steps: the index
// from findClass, then create on the factory at that index.
#include <cstdint>
#include <map>
#include <vector>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class EntityClassRegistry {
public:
    // An empty registry.
    EntityClassRegistry() = default;
    EntityClassRegistry(const EntityClassRegistry&) = delete;
    EntityClassRegistry& operator=(const EntityClassRegistry&) = delete;

    // The process-wide registry that start-up fills.
    static EntityClassRegistry& global();

    // Appends a factory (null is ignored); answers the number of registered classes.
    int32_t registerClass(const Entity::ClassType* type);
    // The class index of a name, or -1 when no registered class has it.
    int32_t findClass(const halcyx::WideString& name);
    // The factory at a class index; null outside the registry.
    const Entity::ClassType* classAt(int32_t index) const;
    // The number of registered classes.
    int32_t size() const { return static_cast<int32_t>(classes_.size()); }

    // Sets the class-name table to the names of the registered classes, in index order.
    void buildClassNameTable();
    // The class-name table (index to class name) that stored class indices go through.
    std::vector<halcyx::WideString>& classNameTable() { return classNameTable_; }

private:
    std::vector<const Entity::ClassType*> classes_;
    std::map<halcyx::WideString, int32_t> nameMap_; // built by the first look-up
    bool nameMapBuilt_ = false;
    std::vector<halcyx::WideString> classNameTable_;
};

// Registers a factory with the process-wide registry; answers the number of classes.
int32_t registerEntityClass(const Entity::ClassType* type);
// The class index of a name in the process-wide registry; -1 when unknown.
int32_t findEntityClass(const halcyx::WideString& name);
// Fills the process-wide class-name table from the process-wide registry.
void buildClassNameTable();

} // namespace kyv
