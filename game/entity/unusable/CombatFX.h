#pragma once
// A short-lived entity that makes one piece of combat visible. For a round
// of a projectile attack it flies Unusable entities to the target point and,
// when the shot arrives, finishes the attack: it resolves the impact, posts
// the miss, shows the impact sprite with its light and sound, lets a thrown
// weapon land, and ends. For a hit it shows the wound; for the blood of a
// wounded or dead character it lies on the floor as a trail or a pool. It
// owns nothing it serves: its Unusables and lights end on their own.
#include <cstdint>

#include "game/core/CombatMessage.h"
#include "game/entity/Entity.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class CombatFX : public Entity {
public:
    // The version of the binary record and of the extra block.
    static constexpr int32_t RecordVersion = 1;
    static constexpr int32_t ExtraVersion = 1;
    // The extra block's tag.
    static constexpr const char* ExtraTag = "<combatFX>";
    // Kinds (`type`).
    static constexpr int32_t TypeThrown = 1;
    static constexpr int32_t TypeFlamer = 2;
    static constexpr int32_t TypeGauss = 3;
    static constexpr int32_t TypeProjectile = 4;
    static constexpr int32_t TypeImpact = 5;
    static constexpr int32_t TypeTrail = 6;
    static constexpr int32_t TypePool = 7;
    // Extra flamer flames launched after the first.
    static constexpr int32_t ExtraFlames = 4;

    // The factory: "CombatFX", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeCombatFX;

    // A new effect in the current world; null when there is none, it refuses or the effect removed itself.
    static CombatFX* createInWorld();
    // Makes the combat effects the ones that fly the rounds the combat rules fire.
    static void installProjectileLaunch();
    // The blood colour of a type name (red; green for the acid bleeders; grey for robots), as a full tint.
    static halcyx::SpriteTint bloodTint(const halcyx::WideString& typeName);
    // Where blood shows on the message's target for a shot from its attacker.
    static halcyx::Matrix34 woundFrame(const CombatMessage& message);
    // The number (1 or 2) of the explosion sound played last by any effect.
    static int32_t lastImpactSound() { return lastImpactSound_; }

    // An effect as constructed, not in a table.
    CombatFX();

    // Entity's init; an impact effect that does not block; removes itself at once while the world editor is open.
    void init() override;
    // Destroys a weapon used up by its attack ("Destroy On Use") too.
    void destroy() override;
    // Ends the effect, except a blood pool.
    void onSequenceEnd() override;
    // A trail steps its stain and waits again; a pool grows to its last frame; nothing for the other kinds.
    void think() override;
    // The explosion sound of an impact's cue -44, alternating between its two variants.
    void playSound(int32_t event) override;
    // True: the world view never picks it.
    bool isVisualEffect() override { return true; }
    // Flies one round of the message (collide: its line of fire is blocked); a flamer resolves its cone at once.
    void launchProjectile(const CombatMessage& message, bool collide) override;
    // Shows the impact sprite of the message's weapon (and its light); without one the effect ends.
    void showImpact(const CombatMessage& message) override;
    // Finishes the round where its flight ended, by kind.
    void onProjectileArrived(const halcyx::Vector3& position) override;
    // Ends the effect, except a blood pool.
    void onEffectFinished() override;
    // A flamer launches its extra flames; a Gauss shot leaves its sprite at every step.
    void onProjectileMoved(const halcyx::Vector3& position) override;
    // Blood (or sparks) by the amount, where the message's round struck its target.
    void showWound(const CombatMessage& message) override;
    // A stain of blood at the target or behind it, seen from the attacker.
    void showBloodTrail(const CombatMessage& message, bool atTarget) override;
    // A pool of blood growing under the dead victim; nothing under the living.
    void showBloodPool(EntityHandle victim) override;
    // Entity's properties, then "Type", "X", "Y", "Z", "NumFlames" and "LastFrame", all in no sheet.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, kind, target point, message, flames, last frame.
    void stream(StreamContext& context) override;
    // The "<combatFX>" block: the message.
    void writeExtra(halcyx::BOStream& out) override;
    // Reads the message of a "<combatFX>" block; another tag or version, or a damaged message, fails the stream.
    void readExtra(halcyx::BIStream& in) override;
    // The effect's factory.
    const Entity::ClassType& getClassType() override;

    int32_t type = TypeImpact;   // the kind of effect
    CombatMessage message;       // the attack the effect belongs to
    halcyx::Vector3 targetPoint; // where the projectile is going
    int32_t numFlames = 0;       // extra flamer flames launched so far
    int32_t lastFrame = 0;       // a pool grows until its frame passes this; 0: the whole sequence

private:
    // Sets the not-blocking bit of the map flags.
    void markNotBlocking();
    // The frame the effect stands at: its rotation and position.
    halcyx::Matrix34 frame() const;
    // A new Unusable, attached to this effect when asked, seen as the source is.
    Entity* newUnusable(bool attach, EntityHandle seenAs);
    // Starts one flame or round flying from the effect's frame with its light.
    void flyUnusable(Entity& flight, const halcyx::WideString& sprite, bool collide, bool endAtDestination);
    // Shows this entity's own sprite with a random sequence; false (reported, destroyed) when it is missing.
    bool showOwnSprite(const halcyx::WideString& sprite);
    // Resolves the round's hit and posts a miss; the rounds that hit.
    int32_t resolveRound();
    // Lets a thrown weapon land at the point, at rest.
    void landWeapon(const halcyx::Vector3& point);

    static int32_t lastImpactSound_;
};

} // namespace kyv
