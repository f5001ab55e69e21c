// The actor's noises. Callers raise a numbered sound event; the actor
// composes a file name under "sound/game/" from its race, sex, armour,
// posture, action, the floor and the weapon involved, picks a numbered
// variant that never repeats the last one of its kind, and plays the name at
// its position. Names come from shared data (race table, item types), so a
// name plays only as a plain file stem; anything else is a missing file.
//
// Events: 0 death, 1 and 2 reload of hand 1 and 2, 3 out of ammunition, 4
// start of a move, 5 stop, 6 get-up, 7 fall, 8 hurt voice, 9 fallen voice,
// 10 impact of a hit, 11 rustle of a used thing, 12 ricochet, and the
// animation cues -44, -41, -40 (only -44 fires a weapon's sound).
//
// The variants draw from the sound manager's generator, which never feeds
// the world; the last variant of each kind is kept process-wide.
#include <array>
#include <cstdint>
#include <string>

#include "game/core/CharacterSprite.h"
#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

namespace an = actorname;

namespace {

using halcyx::WideString;

// The kinds of variant, each with its own last variant.
enum VariantKind : int32_t {
    RustleVariant,
    RicochetVariant,
    UnarmedVariant,
    FootstepVariant,
    FallenVoiceVariant,
    HurtVoiceVariant,
    DeathVoiceVariant,
    ImpactVariant,
    BodyFallVariant,
    // Sizes lastVariants, so a new kind must be inserted above it.
    VariantKindCount,
};

// The last variant of each kind, process-wide (see docs/globals.md).
std::array<int32_t, VariantKindCount> lastVariants{};

// Sound types: voices, ricochets, attacks, falls and impacts, other effects, steps.
constexpr int32_t VoiceSound = 1;
constexpr int32_t RicochetSound = 2;
constexpr int32_t AttackSound = 3;
constexpr int32_t FallSound = 4;
constexpr int32_t EffectSound = 6;
constexpr int32_t StepSound = 8;

// A variant base..base+count-1 that differs from the kind's last one.
int32_t drawVariant(VariantKind kind, int32_t count, int32_t base)
{
    // The last value is shared by all actors, so two actors in turn do not get the same variant of
    // a kind either.
    halcyx::Random& random = halcyx::soundManager.soundRandom();
    int32_t& last = lastVariants[static_cast<size_t>(kind)];
    int32_t v = static_cast<int32_t>(random.next() % static_cast<uint32_t>(count)) + base;
    // Needs a count of at least 2: with a single possible value equal to the last one, this loop
    // would never end. With count 3, base 1 and last 2, it draws until it gets 1 or 3. The stored
    // values start at 0, so a kind with base 0 cannot draw 0 the first time.
    while (v == last)
        v = static_cast<int32_t>(random.next() % static_cast<uint32_t>(count)) + base;
    last = v;
    return v;
}

WideString numeral(int32_t value)
{
    return WideString(std::to_string(value).c_str());
}

WideString w(const char* text)
{
    return WideString(text);
}

} // namespace

// ---- Name words

WideString Actor::specialSoundWord()
{
    // The order decides when more than one test holds. An empty result tells the callers to go on
    // to the race.
    if (isZovuvAvi())
        return w("Brain");
    if (isVhm())
        return w("YHM");
    if (isDudareZararor())
        return w("CyborgGen");
    return WideString();
}

// Names the body's noises, where all humanoid races share one word; voiceName keeps them apart by
// type, sex and number.
WideString Actor::soundRaceName()
{
    const int32_t race = raceIndex();
    if (race < 0)
        return WideString();
    // Special actors come before the turret and race tests, so their own word wins over whatever
    // their race would give.
    if (const WideString special = specialSoundWord(); !special.isEmpty())
        return special;
    if (isGunTurret())
        return isPopupTurret() ? w("RBTPopupTurret") : w("Turret");
    if (isHumanoidRace(race))
        return w("Human");
    return gameData.getSoundType(race);
}

// Only humanoids get a letter and a number after the type; special actors and other races use one
// bare word, and an actor without a race gives an empty name.
WideString Actor::voiceName()
{
    const int32_t race = raceIndex();
    if (race < 0)
        return WideString();
    if (const WideString special = specialSoundWord(); !special.isEmpty())
        return special;
    const WideString type = gameData.getSoundType(race);
    if (!isHumanoidRace(race))
        return type;
    const bool male = isMale();
    bool letterMale = !isFemale();
    // The number of voices to choose from, by sex here and narrowed or widened by type below.
    int32_t n = male ? 5 : 3;
    // These two types have only the M letter, whatever the actor's sex, with two voices.
    if (type == w("Hulker") || type == w("Sallowkin")) {
        letterMale = true;
        n = 2;
    } else if (type == w("Normal")) {
        n = male ? 8 : 4;
    } else if (type == w("Heavy")) {
        n = male ? 6 : 1;
    }
    // The table index picks the voice, so an actor keeps it for as long as it keeps that index. A
    // male Normal actor at index 10 gets 10 % 8 + 1 = 3, hence "NormalM3".
    return type + w(letterMale ? "M" : "F") + numeral(tableIndex() % n + 1);
}

WideString Actor::weightWord()
{
    const int32_t race = raceIndex();
    if (race < 0)
        return w("Normal");
    if (isVhm())
        return w("YHM");
    const WideString type = gameData.getSoundType(race);
    if (type == w("Hulker") || type == w("RBTHum"))
        return w("Heavy");
    if (type == w("Sallowkin") || type == w("Hornmaw"))
        return w("Normal");
    // Other types pass through unchanged, so callers that know fewer weights reduce the word
    // themselves: playFootsteps turns Light into Normal, and playBodyFall turns all but Heavy into
    // Normal.
    return type;
}

// Goes from the most particular to the most general: special bodies, worn armour, the actor's own
// item type, and last whether it is organic.
WideString Actor::materialWord()
{
    if (isDudareZararor())
        return w("Pow");
    if (isZovuvAvi() || isGunTurret())
        return w("Metal");
    EntityHandle armour = getItemInSlot(PlaceArmour);
    // Armour of a type not in the table does not end the search; the actor's own body then
    // decides.
    if (armour.isValid()) {
        static const char* const kArmour[][2] = {
            {"Leather", "Leath"}, {"Metal", "Metal"},     {"Environmental", "Metal"},
            {"Power", "Pow"},     {"Raider", "Leath"},    {"Tholvane", "Metal"},
            {"Yakhorn", "Leath"}, {"Sallowkin", "Leath"}, {"Hulker", "Metal"},
        };
        const WideString& type = armour.get()->itemType();
        for (const auto& row : kArmour)
            if (type == w(row[0]))
                return w(row[1]);
    }
    const WideString& race = itemType();
    if (race == w("Raider") || race == w("RaiderLarge") || race == w("RaiderHuge"))
        return w("Leath");
    if (race == w("Tholvane") || race == w("TholvaneHuge"))
        return w("Metal");
    // "Flesh" doubles as the word for no covering: footsteps leave it out and body falls replace
    // it by "Cloth".
    return isOrganic() ? w("Flesh") : w("Pow");
}

// ---- Events

void Actor::queueRicochetSounds(int32_t count)
{
    // Nothing sounds here; only the count and the delay are stored.
    pendingSoundRepeats_ = count;
    pendingSoundDelay_ = 8;
}

void Actor::playActorSound(const WideString& name, int32_t type, bool ownHandle, bool loop)
{
    // With ownHandle the sound is tied to the actor's table index, the key by which event 5
    // releases it and playFootsteps sets its volume. Otherwise the key is 0 and the actor has no
    // later hold on it.
    FixtureSound::playTyped(name, position, ownHandle ? tableIndex() : 0, type, loop);
}

// The first matching test wins, so the order is the rule: some events are settled before the
// action is looked at, some actions override the events below them, and the last tests go by
// action or posture. Moving a test changes which sound is heard.
void Actor::playSound(int32_t event)
{
    // Comes first so that a looping sound can be ended whatever the actor is doing.
    if (event == 5) {
        FixtureSound::release(tableIndex());
        return;
    }
    // Event 9 counts only for a fallen actor; otherwise it falls through to the tests by action
    // below.
    if (event == 6 || event == 7 || (event == 9 && isFallen())) {
        playFallSound(event);
        return;
    }
    // From here a burrowing or arming actor answers any remaining event with the sound of that
    // action, even a reload or an impact.
    if (currentAction_ == an::BurrowIn) {
        playActorSound(w("RbtScurBurrIn"), EffectSound, true, false);
        return;
    }
    if (currentAction_ == an::BurrowOut) {
        playActorSound(w("RbtScurBurrOut"), EffectSound, true, false);
        return;
    }
    if (currentAction_ == w("Arming") || currentAction_ == w("Unarming")) {
        playActorSound(soundRaceName() + currentAction_, EffectSound, true, false);
        return;
    }
    if (event == 1 || event == 2) {
        // Event 1 reads slot 0 and event 2 slot 1.
        playActorSound(getItemInSlot(event - 1).get()->getRustleSound() + w("Reload"), EffectSound, true, false);
        return;
    }
    if (event == 3) {
        playActorSound(getActiveItem().get()->getRustleSound() + w("OutofAmmo"), EffectSound, true, false);
        return;
    }
    if (event == 10) {
        playImpactSound();
        return;
    }
    if (event == 11) {
        if (!rustleSoundName_.isEmpty())
            playActorSound(w("rustle_") + rustleSoundName_ + w("Rustle") + numeral(drawVariant(RustleVariant, 2, 1)),
                           EffectSound, true, false);
        return;
    }
    if (event == 12) {
        const int32_t v = drawVariant(RicochetVariant, 2, 1);
        EntityHandle target = attackRecord_.target;
        // The target may be gone by now; the recorded impact point then gives the place.
        const halcyx::Vector3 at = target.isValid() ? target.get()->position : attackRecord_.impact;
        FixtureSound::playTyped(w("rico") + numeral(v), at, 0, RicochetSound, false);
        return;
    }

    // Being in the Recoil action is enough, whatever event was raised.
    if (currentAction_ == an::Recoil || event == 8) {
        playHurtVoice();
        return;
    }
    if (currentAction_ == an::Magic) {
        if (isHumanoidRace(raceIndex())) {
            // Humanoids reuse the rustle event with their own material as the name. The nested
            // call passes the earlier tests, since the action is Magic, and returns at event 11.
            // The field keeps this material afterwards.
            rustleSoundName_ = materialWord();
            playSound(11);
        } else {
            playActorSound(soundRaceName() + w("Magic"), EffectSound, false, false);
        }
        return;
    }
    if (currentAction_ == an::Pickup || currentAction_ == an::Fidget) {
        playActorSound(soundRaceName() + currentAction_, EffectSound, true, false);
        return;
    }
    if (currentAction_ == an::DodgeOne || currentAction_ == an::DodgeTwo) {
        playActorSound(soundRaceName() + w("Dodge"), EffectSound, true, false);
        return;
    }
    // Tested before attack and movement, so a dying actor makes neither sound.
    if (posture_ == an::Death && makeDead_ == 0) {
        playDeathSound();
        return;
    }
    if (currentAction_ == an::Attack) {
        // Other events during an attack end in silence and do not go on to the footsteps.
        if (event == -44)
            playAttackSound();
        return;
    }
    if (isMoving())
        playFootsteps(event);
}

void Actor::playAttackSound()
{
    Entity* weapon = attackRecord_.weapon.get();
    const bool unarmed = weapon->itemType() == w("Unarmed");
    const WideString soundName = weapon->getRustleSound();
    // Only a weapon with a magazine is reported for lacking a sound; one without goes on and
    // composes its name from "None".
    if (soundName == w("None") && weapon->getMagazineCapacity() > 0 && !unarmed) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/actor/actor-sound", __LINE__,
                              "weapon: %s has no sound type", weapon->getDisplayName().toUtf8().c_str());
        return;
    }
    const WeaponMode* mode = weapon->getWeaponMode();
    const WideString animation = mode != nullptr ? mode->animationName : WideString();
    WideString name;
    if (!unarmed) {
        // Armed attacks have a fixed ending and draw no variant; only the blows of unarmed
        // humanoids do.
        name = weaponSoundName(soundName, animation) + w("2");
    } else if (isDudareZararor()) {
        static const char* const kCyborg[][2] = {
            {"One", "CyborgGenAttack1"}, {"Two", "CyborgGenAttack2"}, {"Three", "CyborgGenAttack3"},
            {"Four", "rocketlauncherSingle1"}, {"Single", "sniperSingle2"}, {"Burst", "heavyburst2"},
        };
        // The table names are complete, so no number is added; an animation not listed leaves the
        // name empty.
        for (const auto& row : kCyborg)
            if (animation == w(row[0]))
                name = w(row[1]);
    } else if (isHumanoidRace(raceIndex())) {
        if (animation == w("One"))
            name = itemType() == w("Hulker") ? w("PunchHeavy") : w("PunchLight");
        else if (animation == w("Two"))
            name = w("Kick");
        // Gives, for example, "Kick2" or "PunchLight3". The draw is made even when the animation
        // matched neither blow.
        name = name + numeral(drawVariant(UnarmedVariant, 3, 1));
    } else {
        static const char* const kCreature[][2] = {
            {"One", "Attack1"},        {"Two", "Attack2"},          {"Three", "Attack3"},
            {"Four", "Attack4"},       {"Single", "AttackSingle"}, {"Burst", "AttackBurst"},
        };
        WideString word;
        for (const auto& row : kCreature)
            if (animation == w(row[0]))
                word = w(row[1]);
        name = soundRaceName() + word;
    }
    playActorSound(name, AttackSound, true, false);
}

void Actor::playFootsteps(int32_t event)
{
    // Only an actor shown on screen is heard walking.
    if ((drawingFlags & halcyx::MapEntity::DrawingShown) == 0)
        return;
    const int32_t race = raceIndex();
    // Two creatures that walk on legs, RobotHumanoid and Hornmaw, take single steps as humanoids
    // do.
    if (!isHumanoidRace(race) && itemType() != w("RobotHumanoid") && itemType() != w("Hornmaw")) {
        // The loop is started only by the start of a move; starting it on later events would
        // launch it again while it runs.
        if (event != 4)
            return;
        // A creature's movement loops until the move ends (event 5).
        playActorSound(weightWord() + currentAction_, StepSound, true, true);
    } else {
        WideString name = isProne() ? w("Prone") : w("Stand");
        WideString weight = weightWord();
        // There are no separate step names for Light.
        if (weight == w("Light"))
            weight = w("Normal");
        name = name + weight;
        const WideString material = materialWord();
        // Bare flesh adds no word: a standing Normal actor on gravel gives "StandNormalGravel3",
        // and the same actor in leather "StandNormalLeathGravel3".
        if (material != w("Flesh"))
            name = name + material;
        static const char* const kFloors[] = {"Stone", "Gravel", "Metal", "Wood", "Water", "Snow"};
        const int32_t floor = getFloorMaterial();
        // A floor outside the table, negative values included, sounds like gravel.
        WideString surface = floor >= 0 && floor < 6 ? w(kFloors[floor]) : w("Gravel");
        // Replaces the floor's word, since a climber's steps fall on the ladder.
        if (isClimbing())
            surface = w("Ladder");
        playActorSound(name + surface + numeral(drawVariant(FootstepVariant, 4, 1)), StepSound, true, false);
    }
    // Follows the play call because the volume is set on the sound held under the actor's index.
    // Sneaking is tested first, so a sneaking walker gets 40 and not 75.
    if (sneakLink_.isValid())
        FixtureSound::setVolume(tableIndex(), 40);
    else if (currentAction_ == an::Walk || isClimbing())
        FixtureSound::setVolume(tableIndex(), 75);
}

// Falls come in two parts joined by voicePending_: the fall plays the body's noise and sets the
// flag, and the next call speaks the voice and clears it. Hurt and death voices share the same
// flag, so a call from one can complete a pair begun by another.
void Actor::playFallSound(int32_t event)
{
    if (voicePending_ != 0) {
        // A draw of 0 means silence, so some falls pass without a cry; the flag is cleared either
        // way.
        const int32_t v = drawVariant(FallenVoiceVariant, 6, 0);
        voicePending_ = 0;
        if (v != 0)
            playActorSound(voiceName() + w("Hit") + (isDudareZararor() ? WideString() : numeral(v)), VoiceSound, true,
                           false);
        return;
    }
    const int32_t race = raceIndex();
    WideString word;
    if (event == 7) {
        voicePending_ = 1;
        if (isCritterRace(race)) {
            word = w("Hit1");
        } else if (isHumanoidRace(race)) {
            // Humanoids have their fall named by weight and material instead of by race.
            playBodyFall();
            return;
        } else {
            word = w("fall");
        }
    } else if (event == 6) {
        word = w("getup");
    } else {
        // A fallen voice with nothing pending stays silent.
        return;
    }
    playActorSound(soundRaceName() + word, FallSound, false, false);
}

void Actor::playHurtVoice()
{
    // The first call only arms the flag; the cry comes with the second, unless 0 is drawn.
    if (voicePending_ == 0) {
        voicePending_ = 1;
        return;
    }
    const int32_t v = drawVariant(HurtVoiceVariant, 6, 0);
    voicePending_ = 0;
    if (v == 0)
        return;
    const int32_t race = raceIndex();
    WideString number = numeral(v);
    // Critters have one fixed cry, and robots one without a number, so for them the draw decides
    // only between sound and silence.
    if (isCritterRace(race))
        number = w("2");
    else if (isRobotRace(race) || isDudareZararor())
        number = WideString();
    playActorSound(voiceName() + w("Hit") + number, VoiceSound, true, false);
}

void Actor::playDeathSound()
{
    const int32_t race = raceIndex();
    const WideString& kind = deathType_;
    // Two calls make a death: the first plays the body's noise, the second the voice. If a fall or
    // a hurt left the flag set, the voice comes at once and the body's noise is skipped.
    if (voicePending_ == 0) {
        voicePending_ = 1;
        if (isHumanoidRace(race)) {
            // Without a death type a humanoid just drops; other races make no body noise then.
            if (kind.isEmpty())
                playBodyFall();
            else
                playActorSound(w("Human") + kind, EffectSound, false, false);
        } else if (!kind.isEmpty()) {
            if (isCritterRace(race)) {
                // Only these three death types have critter sounds of their own; the rest share
                // "Explode".
                const bool own = kind == w("Melt") || kind == w("Fire") || kind == w("Electrify");
                playActorSound(w("OvrLyMNST") + (own ? kind : w("Explode")), EffectSound, false, false);
            } else {
                // Robots have no Melt sound and burn instead.
                const WideString word = kind == w("Melt") || kind == w("Fire") ? w("Fire")
                    : kind == w("Electrify")                                    ? w("Electrify")
                                                                                : w("Explode");
                playActorSound(w("OvrLyRBT") + word, EffectSound, false, false);
            }
        }
        return;
    }
    voicePending_ = 0;
    WideString name;
    if (isZovuvAvi()) {
        name = w("BrainDeath");
    } else if (isHumanoidRace(race)) {
        WideString said = kind.isEmpty() ? w("Death") : kind;
        // Bighole has no voice of its own and borrows that of Cutinhalf.
        if (kind == w("Bighole"))
            said = w("Cutinhalf");
        // For voice "NormalM3", no death type and a draw of 2 this gives "NormalM3Death2".
        name = voiceName() + said + numeral(drawVariant(DeathVoiceVariant, 3, 1));
    } else {
        // Other races number their deaths by type instead of by chance; a type not listed, such as
        // Bighole, takes "2".
        const char* digit = kind.isEmpty()   ? "1"
            : kind == w("Electrify")         ? "3"
            : kind == w("Fire")              ? "4"
            : kind == w("Melt")              ? "5"
                                             : "2";
        name = voiceName() + w("Death") + w(digit);
    }
    playActorSound(name, VoiceSound, true, false);
}

void Actor::playImpactSound()
{
    // Reads the weapon of the last message the actor received, so that message must name the
    // weapon of this hit.
    Entity* weapon = lastMessage_.weapon.get();
    WideString kind = weapon->getImpactSound();
    // Any name containing "Explode" is silent here, while "none" must match exactly.
    if (kind.find(w("Explode")) >= 0 || kind == w("none"))
        return;
    // Pellets share the bullet's impact sounds.
    if (kind == w("shotgun"))
        kind = w("bullet");
    WideString name = materialWord() + w("_") + kind;
    const WeaponMode* mode = weapon->getWeaponMode();
    // Goes before the number: a burst of bullets on metal gives "Metal_bullet_Burst2".
    if (mode != nullptr && mode->animationName == w("Burst"))
        name = name + w("_Burst");
    playActorSound(name + numeral(drawVariant(ImpactVariant, 3, 1)), FallSound, false, false);
}

void Actor::playBodyFall()
{
    if (!isHumanoidRace(raceIndex()))
        return;
    WideString material = materialWord();
    // Bodies without armour fall with the sound of cloth, for example "bfall_Normal_Cloth1".
    if (material == w("Flesh"))
        material = w("Cloth");
    const WideString weight = weightWord() == w("Heavy") ? w("Heavy") : w("Normal");
    playActorSound(w("bfall_") + weight + w("_") + material + numeral(drawVariant(BodyFallVariant, 2, 1)), FallSound,
                   false, false);
}

} // namespace kyv
