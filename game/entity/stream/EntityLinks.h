#pragma once
// What the entity-link properties ask of the entities they link: the
// property stream sits below the entity classes, so the entity layer
// installs one object that answers for them (and for the entity records of
// the file layer). Without one installed, links are stored and read as
// plain references only.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class EntityStreamStruct;

class EntityLinks {
public:
    virtual ~EntityLinks();

    // The installed links; null when none.
    static EntityLinks* current();
    // Installs links (null removes them); answers the ones installed before.
    static EntityLinks* install(EntityLinks* links);

    // The property list of a live, non-null entity; null otherwise.
    virtual EntityStreamStruct* record(EntityHandle link) = 0;
    // The property list of a linked entity shown inside its owner's (class kind bit 2); null otherwise.
    virtual EntityStreamStruct* inlineRecord(EntityHandle link) = 0;
    // True when the owner owns the linked entity.
    virtual bool owns(EntityHandle owner, EntityHandle link) = 0;
    // Destroys a live, non-null entity.
    virtual void destroy(EntityHandle link) = 0;
    // The class name of the linked entity (the null entity's for a stale link).
    virtual halcyx::WideString className(EntityHandle link) = 0;
    // The entity file the linked entity was made from.
    virtual halcyx::WideString entPath(EntityHandle link) = 0;
    // Sets the linked entity's quantity.
    virtual void setQuantity(EntityHandle link, int32_t quantity) = 0;
    // Re-reads the linked entity's template into it.
    virtual void reloadEntPath(EntityHandle link) = 0;
    // A new entity of the named class in the world; null when no class has the name or none is made.
    virtual EntityHandle create(const halcyx::WideString& className) = 0;
    // Writes the entity's "<entity>" record; true when the stream stays good.
    virtual bool writeEntity(halcyx::BOStream& out, EntityHandle link) = 0;
    // Reads an "<entity>" record into a new entity (its template not reloaded); null on failure.
    virtual EntityHandle readEntity(halcyx::BIStream& in) = 0;
    // Loads an entity file into a new entity; null on failure.
    virtual EntityHandle loadEntityFile(const halcyx::WideString& path) = 0;
    // Writes a clean "<entity>" record of the entity (deep: owned entities whole, no numbering).
    virtual bool cleanWriteEntity(halcyx::BOStream& out, EntityHandle link, bool deep) = 0;
    // Reads a clean "<entity>" record; the entity it names or makes, null on failure.
    virtual EntityHandle cleanReadEntity(halcyx::BIStream& in) = 0;
};

} // namespace kyv
