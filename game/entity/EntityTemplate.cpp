/*
 * Turns a short text description into a live entity and, through writeFile, into the bytes of a
 * stored template. parse splits the text into a class name and name/value pairs, create makes an
 * entity of that class, and apply sets the pairs one after another through the entity's own
 * property sheet. Each value is converted according to the editor kind of the record it lands in.
 * Failures come back as false or a null handle with the reason in error, and an entity that could
 * not be fully set up is destroyed.
 */
#include "game/entity/EntityTemplate.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"

using halcyx::WideString;

namespace kyv {

namespace {

// Blanks inside the text stay: " Display Name " gives "Display Name".
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to keep; substr would throw if it were given
    // npos as its start.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The editor record's text field of an editor kind; null for kinds that hold no text.
WideString* textField(ToolBarParam& param)
{
    switch (param.kind) {
    case 5:
        return &param.text;
    case 11:
        return &param.spriteFile;
    case 12:
        return &param.choice;
    case 13:
        return &param.entityFile;
    case 15:
        return &param.zarFile;
    case 18:
        return &param.unit;
    case 20:
        return &param.zone;
    case 23:
        return &param.missionFile;
    case 24:
        return &param.wavFile;
    default:
        return nullptr;
    }
}

// Puts the value text into the record by its editor kind; false when the kind or the text does not fit.
bool setFromText(ToolBarParam& param, const std::string& value)
{
    // Text kinds are tried first and take any value, even an empty one; only the kinds handled
    // below can refuse their text.
    if (WideString* field = textField(param)) {
        *field = WideString::fromUtf8(value.c_str());
        return true;
    }
    char* end = nullptr;
    // strtof and strtol set errno on a range error but never clear it, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    switch (param.kind) {
    case 2:
        if (value != "true" && value != "false")
            return false;
        param.setBool(value == "true");
        return true;
    case 3: {
        const float number = std::strtof(value.c_str(), &end);
        // The whole text must be consumed: "1.5x" stops at the x and is refused. Empty text needs
        // its own test, because end then already points at the terminator.
        if (value.empty() || *end != '\0' || errno != 0)
            return false;
        param.setFloat(number);
        return true;
    }
    case 4: {
        const long number = std::strtol(value.c_str(), &end, 10);
        // Where long has 64 bits, 3000000000 converts without an error, so the 32-bit range is
        // tested as well as errno.
        if (value.empty() || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX)
            return false;
        param.setInt(static_cast<int32_t>(number));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool EntityTemplate::parse(const std::string& description, std::string& error)
{
    className_.clear();
    settings_.clear();
    size_t start = 0;
    bool first = true;
    // The bound is inclusive so that an empty description still runs once and sets an empty class
    // name. After the last part, start is one past the size, which ends the loop.
    while (start <= description.size()) {
        size_t end = description.find(';', start);
        if (end == std::string::npos)
            end = description.size();
        const std::string part = trimmed(description.substr(start, end - start));
        start = end + 1;
        // The first part is the class name even when it is empty, so "; Sprite = a" is not read as
        // a class called "Sprite = a" but fails after the loop.
        if (first) {
            className_ = part;
            first = false;
            continue;
        }
        // Empty parts are passed over, so a trailing ';' or a doubled one does no harm.
        if (part.empty())
            continue;
        // Only the first '=' splits: "a = b = c" gives the name "a" and the value "b = c". An
        // empty value is allowed, an empty name is not.
        const size_t equals = part.find('=');
        const std::string name = equals == std::string::npos ? std::string() : trimmed(part.substr(0, equals));
        if (name.empty()) {
            error = "a setting is not \"<property name> = <value>\": " + part;
            return false;
        }
        settings_.emplace_back(name, trimmed(part.substr(equals + 1)));
    }
    if (className_.empty()) {
        error = "the description names no class";
        return false;
    }
    return true;
}

EntityHandle EntityTemplate::create(std::string& error) const
{
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const Entity::ClassType* type = registry.classAt(registry.findClass(WideString::fromUtf8(className_.c_str())));
    if (type == nullptr) {
        error = "no entity class is named " + className_;
        return EntityHandle();
    }
    Entity* entity = type->create(true);
    if (entity == nullptr) {
        error = "no entity of class " + className_ + " can be made here";
        return EntityHandle();
    }
    entity->serial = halcyx::MapObjectCore::newSerial();
    const EntityHandle handle = entity->handle();
    // apply may fail with earlier settings already in place, so the half-set entity is destroyed
    // instead of being handed out.
    if (!apply(*entity, error)) {
        entity->destroy();
        return EntityHandle();
    }
    return handle;
}

bool EntityTemplate::apply(Entity& entity, std::string& error) const
{
    for (const auto& [name, value] : settings_) {
        // The sheet is read again for each setting, so the records passed back hold the entity's
        // present values, including what earlier settings changed.
        std::vector<ToolBarParam> params;
        entity.getPropertyValues(params, false);
        // "Group/Property" names the property of that name after the group or section header "Group" (the
        // modes of a weapon repeat their keys under "Mode[0]" ... "Mode[5]").
        const size_t slash = name.find('/');
        // Only the first slash splits: "Mode[1]/Enable this mode" gives the group "Mode[1]" and
        // the key "Enable this mode".
        const std::string key = slash == std::string::npos ? name : name.substr(slash + 1);
        size_t index = 0;
        if (slash != std::string::npos) {
            const std::string group = name.substr(0, slash);
            // Kinds 1 and 14 are the headers. The property search below goes on from the header
            // found here; an unknown group leaves index at the end, so that search is skipped and
            // the error below is reported.
            while (index < params.size() &&
                   !((params[index].kind == 1 || params[index].kind == 14) && params[index].name.toUtf8() == group))
                ++index;
        }
        // A group or section header of the same name as the property is passed over ("Trap Type").
        while (index < params.size() &&
               (params[index].name.toUtf8() != key || params[index].kind == 1 || params[index].kind == 14))
            ++index;
        if (index == params.size()) {
            error = "class " + className_ + " shows no property \"" + name + "\" in the entity editor";
            return false;
        }
        if (!setFromText(params[index], value)) {
            error = "\"" + value + "\" is not a value of the property \"" + name + "\"";
            return false;
        }
        // Up to here only the local record has changed; this call carries the value into the
        // entity, with index telling which record was set.
        entity.applyPropertyValues(params, static_cast<int32_t>(index), false);
    }
    return true;
}

bool EntityTemplate::writeFile(const std::string& description, const std::string& entPath, std::string& bytes,
                               std::string& error)
{
    EntityTemplate made;
    if (!made.parse(description, error))
        return false;
    // Declared before the handle and the streams, so a temporary table outlives them and is
    // deleted on every return path.
    std::unique_ptr<EntityTable> ownTable;
    if (EntityTable::current() == nullptr) {
        ownTable = std::make_unique<EntityTable>();
        ownTable->makeCurrent();
    }
    EntityHandle entity = made.create(error);
    if (!entity.isValid())
        return false;
    // A template read from its file takes the file's path, so one that
    // names itself is stored again exactly as it was read.
    entity->setEntPath(WideString::fromUtf8(entPath.c_str()));
    // It is finished as a read one is (an actor takes its race's traits and sprite then).
    entity->postLoad();
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    const bool written = writeEntity(out, entity);
    // Destroyed before the result is tested, so a failed write leaves no live entity behind
    // either.
    entity->destroy();
    if (!written) {
        error = "the entity of class " + made.className_ + " cannot be stored";
        return false;
    }
    // The length is passed explicitly, so zero bytes in the stored record do not cut the result
    // short.
    bytes.assign(file->text().c_str(), file->text().length());
    return true;
}

} // namespace kyv
