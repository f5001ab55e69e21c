/*
 * Keeps factories in registration order and finds them by name or index. The first findClass fills
 * the name map from the list, and from then on registerClass extends it. The class-name table is
 * separate and does not follow later registrations by itself.
 */
#include "game/entity/EntityClassRegistry.h"

namespace kyv {

EntityClassRegistry& EntityClassRegistry::global()
{
    static EntityClassRegistry registry;
    return registry;
}

int32_t EntityClassRegistry::registerClass(const Entity::ClassType* type)
{
    if (type == nullptr)
        return size();
    classes_.push_back(type);
    // A class that comes after the first look-up is found too. An existing
    // name is never replaced: with two equal names the lower index wins.
    if (nameMapBuilt_)
        nameMap_.emplace(type->name(), size() - 1);
    return size();
}

int32_t EntityClassRegistry::findClass(const halcyx::WideString& name)
{
    if (!nameMapBuilt_) {
        // Going upward with emplace keeps the first of equal names: for A, B, A the map holds A at
        // 0 and B at 1.
        for (int32_t i = 0; i < size(); ++i)
            nameMap_.emplace(classes_[static_cast<size_t>(i)]->name(), i);
        nameMapBuilt_ = true;
    }
    auto it = nameMap_.find(name);
    return it != nameMap_.end() ? it->second : -1;
}

const Entity::ClassType* EntityClassRegistry::classAt(int32_t index) const
{
    // The -1 of a failed findClass ends here as null, so the two calls can be chained.
    if (index < 0 || index >= size())
        return nullptr;
    return classes_[static_cast<size_t>(index)];
}

void EntityClassRegistry::buildClassNameTable()
{
    classNameTable_.resize(classes_.size());
    for (size_t i = 0; i < classes_.size(); ++i)
        classNameTable_[i] = classes_[i]->name();
}

int32_t registerEntityClass(const Entity::ClassType* type)
{
    return EntityClassRegistry::global().registerClass(type);
}

int32_t findEntityClass(const halcyx::WideString& name)
{
    return EntityClassRegistry::global().findClass(name);
}

void buildClassNameTable()
{
    EntityClassRegistry::global().buildClassNameTable();
}

} // namespace kyv
