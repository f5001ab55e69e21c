/*
 * Builds the light entity files for the weapon effects and writes them below the output's core
 * folder. generateWeaponLightFiles walks the effect table and hands each distinct file name to
 * writeWeaponLight, which derives a text description from effect and role and a colour from the
 * effect's name. writeLightFile turns these into a live entity, serializes it in memory, destroys
 * it and stores the bytes. Both public functions need a current entity table and make their own if
 * there is none. The first failure ends the run, leaving earlier files in place.
 */
#include "content/WeaponLightFiles.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/ContentFiles.h"
#include "game/core/WeaponLightTable.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/unusable/Light.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"

namespace kyvcontent {

namespace {

// Which light of an effect a file is.
enum class LightRole { Muzzle, Projectile, Impact };

// The colour of an effect's lights, after the kind of shot its name tells.
halcyx::Vector3 weaponLightColour(const std::string& effect)
{
    // Matches a case-sensitive part of the name, so the order of the tests decides: a name holding
    // both "Plasma" and "Fire" turns green. A name without any of these words gets the warm white
    // at the end.
    const auto has = [&effect](const char* word) { return effect.find(word) != std::string::npos; };
    if (has("Plasma"))
        return {0.35f, 1.0f, 0.3f};
    if (has("Laser"))
        return {1.0f, 0.25f, 0.2f};
    if (has("Electric") || has("CattleProd") || has("PunchGun"))
        return {0.4f, 0.6f, 1.0f};
    if (has("Guass"))
        return {0.75f, 0.45f, 1.0f};
    if (has("Flam") || has("Fire"))
        return {1.0f, 0.55f, 0.15f};
    return {1.0f, 0.85f, 0.55f};
}

// The description of one light: its reach and its flicker by role, the bigger shots reaching further.
std::string weaponLightDescription(const std::string& effect, LightRole role)
{
    // "Large" may stand anywhere in the name, but "Rocket" and "Tank" must be the whole name. A
    // large muzzle light reaches 2.5 * 1.5 = 3.75 metres, a large impact 5.25.
    const bool large = effect.find("Large") != std::string::npos || effect == "Rocket" || effect == "Tank";
    const float reach = role == LightRole::Projectile ? 2.0f : role == LightRole::Muzzle ? 2.5f : 3.5f;
    const std::string radius = std::to_string(large ? reach * 1.5f : reach);
    switch (role) {
    case LightRole::Projectile:
        return "Light; Display Name = " + effect + " glow; Radius (meters) = " + radius +
            "; Rate of change (ms) = 66; Intensity string (a-z) = abba; Repeating light intenstity = true";
    case LightRole::Muzzle:
        return "Light; Display Name = " + effect + " muzzle; Radius (meters) = " + radius +
            "; Rate of change (ms) = 66; Intensity string (a-z) = ah; Repeating light intenstity = false";
    case LightRole::Impact:
    default:
        return "Light; Display Name = " + effect + " flash; Radius (meters) = " + radius +
            "; Rate of change (ms) = 66; Intensity string (a-z) = acfk; Repeating light intenstity = false";
    }
}

// Writes one light file: the described light in the effect's colour.
int writeWeaponLight(const GeneratorContext& context, const std::string& effect, const char* file, LightRole role)
{
    const std::string path = halcyx::WideString(kyv::weaponLightPath(file)).toUtf8();
    return writeLightFile(context, path, weaponLightDescription(effect, role), weaponLightColour(effect));
}

} // namespace

int writeLightFile(const GeneratorContext& context, const std::string& path, const std::string& description,
                   const halcyx::Vector3& colour)
{
    kyv::registerEntityClasses();
    std::unique_ptr<kyv::EntityTable> ownTable;
    // Declared outside this block, an own table lasts until the function returns and outlives the
    // entity handle below.
    if (kyv::EntityTable::current() == nullptr) {
        ownTable = std::make_unique<kyv::EntityTable>();
        ownTable->makeCurrent();
    }
    kyv::EntityTemplate made;
    std::string error;
    if (!made.parse(description, error))
        return fail(path + ": " + error);
    kyv::EntityHandle entity = made.create(error);
    if (!entity.isValid())
        return fail(path + ": " + error);
    // The cast is unchecked, so a caller's description must name the Light class.
    auto* light = static_cast<kyv::Light*>(entity.get());
    // The description carries no colour, so it is set on the entity before serializing.
    light->color1 = colour;
    light->setEntPath(halcyx::WideString::fromUtf8(path.c_str()));
    light->postLoad();
    auto bytes = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(bytes.get(), true);
    const bool written = kyv::writeEntity(out, entity);
    // Destroyed before the result is checked, so a failed write leaves no entity behind in a table
    // the caller may own.
    entity->destroy();
    if (!written)
        return fail("cannot store the light " + path);
    const std::filesystem::path target = context.output / "core" / path;
    // The explicit length keeps zero bytes in the serialized data from cutting it short.
    if (!writeFile(target, std::string(bytes->text().c_str(), bytes->text().length())))
        return fail("cannot write " + target.string());
    return 0;
}

int generateWeaponLightFiles(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    std::unique_ptr<kyv::EntityTable> ownTable;
    // Made once here, the table serves every writeLightFile call below.
    if (kyv::EntityTable::current() == nullptr) {
        ownTable = std::make_unique<kyv::EntityTable>();
        ownTable->makeCurrent();
    }
    std::set<std::string> written;
    for (const kyv::WeaponLightEffect& effect : kyv::weaponLightEffects()) {
        const struct {
            const char* file;
            LightRole role;
        } lights[] = {{effect.muzzle, LightRole::Muzzle},
                      {effect.projectile, LightRole::Projectile},
                      {effect.impact, LightRole::Impact}};
        for (const auto& light : lights) {
            // The null test must come first. Effects may share a file: the first one to name it
            // sets its colour and role, and later ones are skipped.
            if (light.file == nullptr || light.file[0] == '\0' || !written.insert(light.file).second)
                continue;
            if (const int result = writeWeaponLight(context, effect.name, light.file, light.role); result != 0)
                return result;
        }
    }
    return 0;
}

} // namespace kyvcontent
