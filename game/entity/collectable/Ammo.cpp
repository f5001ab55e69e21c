/*
 * Implements the ammunition item: its choice lists, its starting values, its property list and its
 * binary record. The six ammunition fields are texts, and both the property list and the record
 * carry them as texts. The choice lists are filled only for the sheet modes; in other modes the
 * same properties are passed with empty lists. Each layer adds to Collectable's: init runs the
 * base first, the record puts the base after the version number, and the property list puts it
 * last.
 */
#include "game/entity/collectable/Ammo.h"

#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

using halcyx::WideString;

// Records store the chosen text, not its position here. Reordering the entries leaves existing
// records as they are, but renaming one leaves records holding a name that the list no longer
// offers.
const char* const ammoCalibres[] = {"None",
                                    "Needle",
                                    "3mm RQ",
                                    "9mm",
                                    ".45",
                                    ".44 Mag",
                                    "5.56mm",
                                    "7.62mm",
                                    ".303",
                                    "30.06",
                                    "50 cal",
                                    "12 gauge",
                                    "Bolt",
                                    "Flamer Fuel",
                                    "HCL Acid",
                                    "Rocket",
                                    "40mm Grenade",
                                    "75mm Tank Shell",
                                    "Dense Charge Pack",
                                    "Light Charge Pack"};
const char* const ammoBaseDamageTypes[] = {"normal", "energy", "fire", "gas", "explode", "electrical"};
const char* const ammoSpecialDamageTypes[] = {"normal", "knockover", "stun", "poison", "radiation"};

// Gives the height of a drop-down list as 18 for each choice plus 5. The twenty calibres give 18 *
// 20 + 5 = 365, the six base damage types give 113, and an empty list gives 5.
int32_t ammoListHeight(const std::vector<WideString>& choices)
{
    return 18 * static_cast<int32_t>(choices.size()) + 5;
}

} // namespace

const Ammo::ClassType Ammo::ClassTypeAmmo;

Entity* Ammo::ClassType::create(bool inWorld) const
{
    return createEntity<Ammo>(inWorld);
}

WideString Ammo::ClassType::name() const
{
    return WideString("Ammo");
}

int32_t Ammo::ClassType::kind() const
{
    return 1;
}

Ammo::Ammo()
{
    className_ = WideString("Ammo");
}

// Appends to the list without clearing it, as the two damage type methods below do, so a caller
// that wants only these names must pass an empty vector.
void Ammo::calibreNames(std::vector<WideString>& list)
{
    for (const char* name : ammoCalibres)
        list.emplace_back(name);
}

void Ammo::baseDamageTypeNames(std::vector<WideString>& list)
{
    for (const char* name : ammoBaseDamageTypes)
        list.emplace_back(name);
}

void Ammo::specialDamageTypeNames(std::vector<WideString>& list)
{
    for (const char* name : ammoSpecialDamageTypes)
        list.emplace_back(name);
}

void Ammo::init()
{
    Collectable::init();
    // These four texts are also the defaults that describeProperties passes for the same fields.
    // Change them in both places, or a new stack will no longer match its property defaults.
    ammoType_ = WideString("3mm RQ");
    ammoVariant_ = WideString("None");
    baseDamageType_ = WideString("normal");
    specialDamageType_ = WideString("normal");
    impactFx_ = WideString();
    impactSound_ = WideString();
}

void Ammo::describeProperties(EntityStream& stream)
{
    stream.section("Ammo");
    stream.group("Ammo");
    // Apply and Collect are the modes that need the choices. The vectors stay empty in the other
    // modes, which saves building the names and asking Tables and WeaponMode for theirs.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<WideString> calibres;
    std::vector<WideString> variants;
    std::vector<WideString> baseTypes;
    std::vector<WideString> specialTypes;
    std::vector<WideString> sounds;
    if (sheet) {
        calibreNames(calibres);
        Tables::ammoVariantNames(variants);
        baseDamageTypeNames(baseTypes);
        specialDamageTypeNames(specialTypes);
        WeaponMode::impactSoundNames(sounds);
    }
    stream.choiceProperty("Ammo Type", ammoType_, "3mm RQ", calibres, ammoListHeight(calibres), 2);
    stream.choiceProperty("Ammo Variant", ammoVariant_, "None", variants, ammoListHeight(variants), 2);
    stream.choiceProperty("Base Damage Type", baseDamageType_, "normal", baseTypes, ammoListHeight(baseTypes), 2);
    stream.choiceProperty("Special Damage Type", specialDamageType_, "normal", specialTypes,
                          ammoListHeight(specialTypes), 2);
    stream.spriteProperty("Impact fx", impactFx_, "", 2);
    // No impact sound is shown on a sheet as its list's "none".
    if (sheet && impactSound_.isEmpty())
        impactSound_ = WideString("none");
    // The swap to "none" above happens only for a sheet, but the swap back below runs in every
    // mode, so the field does not keep the word "none" after this call.
    stream.choiceProperty("Impact Sound fx", impactSound_, "none", sounds, ammoListHeight(sounds), 2);
    // Choosing "none" stores no impact sound.
    if (impactSound_ == WideString("none"))
        impactSound_ = WideString();
    Collectable::describeProperties(stream);
}

void Ammo::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in, RecordVersion))
            return;
        Collectable::stream(context);
        // The texts go into temporaries first, so a record that breaks off among them leaves the
        // six fields unchanged. Collectable's part has already been read by then and is not
        // undone.
        WideString texts[6];
        for (WideString& text : texts)
            in.readWideString(text);
        if (in.failed())
            return;
        ammoType_ = texts[0];
        ammoVariant_ = texts[1];
        baseDamageType_ = texts[2];
        specialDamageType_ = texts[3];
        impactFx_ = texts[4];
        impactSound_ = texts[5];
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Collectable::stream(context);
        // This order is the record's layout. The reader assigns texts[0] to texts[5] by the same
        // order, so a change here needs the same change there and a new record version.
        for (const WideString* text :
             {&ammoType_, &ammoVariant_, &baseDamageType_, &specialDamageType_, &impactFx_, &impactSound_})
            out.writeWideString(*text);
    }
}

const Entity::ClassType& Ammo::getClassType()
{
    return ClassTypeAmmo;
}

} // namespace kyv
