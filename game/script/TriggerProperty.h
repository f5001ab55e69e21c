#pragma once
// The base of every condition and action of a trigger: it declares its own
// fields to the property stream, describes itself in one line, and is made
// by type name from a process-wide registry of prototypes when a trigger is
// read. The registry holds one default object per class, registered from one
// table in a fixed order (actions first, then conditions).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class TriggerProperty : public EntityStreamStruct {
public:
    TriggerProperty() = default;
    ~TriggerProperty() override;

    // One line describing the configured property ("no description" here).
    virtual halcyx::WideString getDescription() const;
    // True for an action, false for a condition.
    virtual bool isAction() const;
    // The display name, also the type name in trigger streams ("no name" here).
    virtual halcyx::WideString getName() const;
    // True when the editor does not offer the type in its list.
    virtual bool isHidden() const;
    // A condition's test (false here).
    virtual bool evaluate();
    // Makes the property ready for another run of its trigger (nothing here).
    virtual void reset();
    // One step of an action; true when it has finished (true here).
    virtual bool run();
    // True when the trigger may go on to the next action (true here).
    virtual bool canContinue() const;
    // The blocking flag (false here).
    virtual bool isBlocking() const;
    // Sets the blocking flag (nothing here).
    virtual void setBlocking(bool blocking);
    // A new object of the same class with default field values; null here.
    virtual std::unique_ptr<TriggerProperty> newInstance() const;

    // Reads the property block into this object; true when the stream is still good.
    bool readProperties(halcyx::BIStream& in);
    // Writes the property block (fields that differ from their defaults); true when the stream is good.
    bool writeProperties(halcyx::BOStream& out);
    // A deep copy through an in-memory property block; null when writing or reading fails.
    std::unique_ptr<TriggerProperty> copy();

    // ---- The prototype registry
    // Appends a prototype (the registry owns it) and answers the number registered.
    static int32_t registerPrototype(std::unique_ptr<TriggerProperty> prototype);
    // The registered prototypes, in registration order (the table's first).
    static const std::vector<std::unique_ptr<TriggerProperty>>& prototypes();
    // The first prototype of the type name (case counts); null when none is registered.
    static const TriggerProperty* findPrototype(const halcyx::WideString& typeName);
    // Reads a type name and its block; null for an unknown type (reported, its block consumed) or a broken stream.
    static std::unique_ptr<TriggerProperty> readByName(halcyx::BIStream& in);
    // Writes the type name and the property block; true when the stream is still good.
    static bool writeWithName(halcyx::BOStream& out, TriggerProperty& property);
};

// Registers the stock prototypes of every built trigger property class, in registry order.
void registerStockTriggerPrototypes(std::vector<std::unique_ptr<TriggerProperty>>& registry);

} // namespace kyv
