#pragma once
// The entity layer's answers to the entity-link properties: ownership,
// destruction, class names, entity paths, quantities and template re-reads
// of the entities in the current table, and the entity records ("<entity>",
// clean records and entity files) of EntityRecords.
#include "game/entity/stream/EntityLinks.h"

namespace kyv {

class EntityLinkService : public EntityLinks {
public:
    // The service installed at start-up.
    static EntityLinkService& standard();

    EntityStreamStruct* record(EntityHandle link) override;
    // The property list when the linked entity's class kind has bit 2 (Inventory, Overlay, Sneak).
    EntityStreamStruct* inlineRecord(EntityHandle link) override;
    bool owns(EntityHandle owner, EntityHandle link) override;
    void destroy(EntityHandle link) override;
    halcyx::WideString className(EntityHandle link) override;
    halcyx::WideString entPath(EntityHandle link) override;
    void setQuantity(EntityHandle link, int32_t quantity) override;
    void reloadEntPath(EntityHandle link) override;
    // A new entity of the registered class of that name, in the world, with a new map-object serial.
    EntityHandle create(const halcyx::WideString& className) override;
    // The record operations of EntityRecords (entities read from records keep their templates unread).
    bool writeEntity(halcyx::BOStream& out, EntityHandle link) override;
    EntityHandle readEntity(halcyx::BIStream& in) override;
    EntityHandle loadEntityFile(const halcyx::WideString& path) override;
    bool cleanWriteEntity(halcyx::BOStream& out, EntityHandle link, bool deep) override;
    EntityHandle cleanReadEntity(halcyx::BIStream& in) override;
};

} // namespace kyv
