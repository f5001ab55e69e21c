/*
 * Gives conditions and actions their default behaviour and the shared ways to store, copy and
 * create them. Storing passes the object itself to an EntityStream, and a copy is such a block
 * written to memory and read back into a new object. In a trigger stream the type name stands
 * before the block, and readByName looks it up among the registered prototypes to make an object
 * of the right class. A class therefore has to override both getName and newInstance to be read
 * back.
 */
#include "game/script/TriggerProperty.h"

#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

using halcyx::WideString;

TriggerProperty::~TriggerProperty() = default;

WideString TriggerProperty::getDescription() const
{
    return WideString("no description");
}

bool TriggerProperty::isAction() const
{
    return false;
}

WideString TriggerProperty::getName() const
{
    return WideString("no name");
}

bool TriggerProperty::isHidden() const
{
    return false;
}

bool TriggerProperty::evaluate()
{
    return false;
}

void TriggerProperty::reset()
{
}

bool TriggerProperty::run()
{
    return true;
}

bool TriggerProperty::canContinue() const
{
    return true;
}

bool TriggerProperty::isBlocking() const
{
    return false;
}

void TriggerProperty::setBlocking(bool /*blocking*/)
{
}

// While a class keeps this null, copy fails for it, and readByName steps over its block as if the
// type were unknown.
std::unique_ptr<TriggerProperty> TriggerProperty::newInstance() const
{
    return nullptr;
}

bool TriggerProperty::readProperties(halcyx::BIStream& in)
{
    EntityStream stream;
    return stream.readBlock(*this, in, false, false);
}

bool TriggerProperty::writeProperties(halcyx::BOStream& out)
{
    EntityStream stream;
    return stream.writeBlock(*this, out, false);
}

std::unique_ptr<TriggerProperty> TriggerProperty::copy()
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!writeProperties(out))
            return nullptr;
    }
    std::unique_ptr<TriggerProperty> made = newInstance();
    if (!made)
        return nullptr;
    halcyx::BIStream in(file.get(), true);
    // Both streams use the same file, so reading has to start again from its beginning.
    in.seek(0);
    if (!made->readProperties(in))
        return nullptr;
    return made;
}

namespace {

using Registry = std::vector<std::unique_ptr<TriggerProperty>>;

// Made on first use with the stock table, so that registrations from
// anywhere else always come after it; freed at process exit.
Registry& registry()
{
    // The stock table fills a local list handed to it. Calling registerPrototype from there would
    // enter this initialisation again, which the language leaves undefined.
    static Registry list = [] {
        Registry stock;
        registerStockTriggerPrototypes(stock);
        return stock;
    }();
    return list;
}

} // namespace

int32_t TriggerProperty::registerPrototype(std::unique_ptr<TriggerProperty> prototype)
{
    Registry& list = registry();
    // Null is dropped, and the count is returned unchanged.
    if (prototype)
        list.push_back(std::move(prototype));
    return static_cast<int32_t>(list.size());
}

const std::vector<std::unique_ptr<TriggerProperty>>& TriggerProperty::prototypes()
{
    return registry();
}

const TriggerProperty* TriggerProperty::findPrototype(const WideString& typeName)
{
    // The first match wins, so a prototype registered later under a stock name is not found here.
    for (const std::unique_ptr<TriggerProperty>& prototype : registry())
        if (prototype->getName() == typeName)
            return prototype.get();
    return nullptr;
}

std::unique_ptr<TriggerProperty> TriggerProperty::readByName(halcyx::BIStream& in)
{
    WideString typeName;
    in.readWideString(typeName);
    if (in.failed())
        return nullptr;
    const TriggerProperty* prototype = findPrototype(typeName);
    std::unique_ptr<TriggerProperty> made = prototype != nullptr ? prototype->newInstance() : nullptr;
    if (made) {
        // The result is not passed on: a non-null return does not prove that the whole block was
        // read.
        made->readProperties(in);
        return made;
    }
    // A type this program does not know (an older or newer one's): its block is
    // stepped over so that the rest of the stream stays readable.
    halcyx::reportErrorAt(halcyx::warningChannel, "script/trigger", 0, "unknown trigger property type '%s' skipped",
                          typeName.toNarrow().c_str());
    EntityStream::skipBlock(in);
    return nullptr;
}

bool TriggerProperty::writeWithName(halcyx::BOStream& out, TriggerProperty& property)
{
    // The name goes first because readByName needs it to choose the class before it can read the
    // fields.
    out.writeWideString(property.getName());
    return property.writeProperties(out);
}

} // namespace kyv
