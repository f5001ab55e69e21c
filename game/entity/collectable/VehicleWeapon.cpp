/*
 * Runs a vehicle-mounted turret that must face its target before it fires. A request either passes
 * the arc and hit checks and starts the "Attack" sequence, or stores itself as pending and starts
 * a turn. Each think advances that turn by one step, and when it ends the pending request is made
 * again. The shot leaves only in attack, from the combat message that fireAt filled, so fireAt has
 * to come first. Facings are angles about the vertical axis in [0, 2 pi), while differences
 * between them are signed and take the shorter way round.
 */
#include "game/entity/collectable/VehicleWeapon.h"

#include <vector>

#include "game/core/combat/AttackExecution.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Matrix3.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// An angle brought into [0, 2 pi).
float wrapTurn(float angle)
{
    while (angle < 0.0f)
        angle += kTwoPi;
    while (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

// The turn from one facing to another, brought into (-pi, pi].
float turnBetween(float from, float to)
{
    float d = to - from;
    while (d > kPi)
        d -= kTwoPi;
    while (d <= -kPi)
        d += kTwoPi;
    return d;
}

} // namespace

const VehicleWeapon::ClassType VehicleWeapon::ClassTypeVehicleWeapon;

Entity* VehicleWeapon::ClassType::create(bool inWorld) const
{
    return createEntity<VehicleWeapon>(inWorld);
}

WideString VehicleWeapon::ClassType::name() const
{
    return WideString("VehicleWeapon");
}

int32_t VehicleWeapon::ClassType::kind() const
{
    return 1;
}

VehicleWeapon::VehicleWeapon()
{
    className_ = WideString("VehicleWeapon");
}

float VehicleWeapon::facingOf(const Vector3& direction)
{
    // Facing 0 looks along +z and a quarter turn looks along +x. With z at zero the answer is
    // fixed by the sign of x, so (-1, 0, 0) gives three quarters of a turn, and a direction with
    // neither x nor z gives 0.
    if (direction.z == 0.0f)
        return direction.x > 0.0f ? 1.5707964f : (direction.x < 0.0f ? 4.712389f : 0.0f);
    float angle = halcyx::strictAtan2(direction.x, direction.z);
    if (angle < 0.0f)
        angle += kTwoPi;
    return angle;
}

float VehicleWeapon::stepToward(float current, float wanted)
{
    const float d = turnBetween(current, wanted);
    // Within one step (give or take the rounding of the facing read back from the turret's frame) the turret
    // comes to face the wanted way exactly, so a turn always ends.
    constexpr float rounding = 0.00001f;
    if (d > TurnStep + rounding)
        return wrapTurn(current + TurnStep);
    if (d < -TurnStep - rounding)
        return wrapTurn(current - TurnStep);
    // Returning the wanted angle itself, not a sum, lets turnStep detect the end of a turn with an
    // exact comparison.
    return wanted;
}

void VehicleWeapon::init()
{
    Weapon::init();
    currentAction_ = WideString("Parked");
    destination_ = Vector3();
    destinationReached_ = true;
    combat_ = CombatMessage();
    pendingTarget_ = EntityHandle();
    pendingBodyLocation_ = 0;
    pendingFlag_ = false;
    flags |= 0x0002;
}

void VehicleWeapon::describeProperties(EntityStream& s)
{
    s.section("Vehicle Weapon");
    s.textProperty("currentAction", currentAction_, "Parked", 0);
    // Applied again through setAction so that the sequence matches the name just handled; a name
    // without a sequence ends as "Parked".
    setAction(currentAction_, false);
    s.floatProperty("destx", destination_.x, 0.0f, 2, 0);
    s.floatProperty("desty", destination_.y, 0.0f, 2, 0);
    s.floatProperty("destz", destination_.z, 0.0f, 2, 0);
    s.boolProperty("destreached", destinationReached_, true, 1, 0);
    s.entityProperty("target", pendingTarget_, false);
    s.intProperty("targetLoc", pendingBodyLocation_, 0, 3, 0);
    s.boolProperty("vff", pendingFlag_, false, 1, 0);
    Weapon::describeProperties(s);
}

void VehicleWeapon::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // The reads below must keep the order of the writes in the output branch, as the record
        // has no field names.
        if (!readRecordVersion(in, RecordVersion))
            return;
        Weapon::stream(context);
        WideString action;
        in.readWideString(action);
        Vector3 destination;
        destination.x = in.readFloat();
        destination.y = in.readFloat();
        destination.z = in.readFloat();
        const bool reached = in.readByte() != 0;
        EntityHandle target = readLinkedEntity(in);
        const int32_t location = in.readInt();
        const bool flag = in.readByte() != 0;
        // The turret's own fields go through locals, so a record that breaks off leaves them as
        // they were. Weapon's part has already been read by then.
        if (in.failed())
            return;
        setAction(action, false);
        destination_ = destination;
        destinationReached_ = reached;
        pendingTarget_ = target;
        pendingBodyLocation_ = location;
        pendingFlag_ = flag;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Weapon::stream(context);
        out.writeWideString(currentAction_);
        out.writeFloat(destination_.x);
        out.writeFloat(destination_.y);
        out.writeFloat(destination_.z);
        out.writeByte(destinationReached_ ? 1 : 0);
        writeRecordLink(out, pendingTarget_, context);
        out.writeInt(pendingBodyLocation_);
        out.writeByte(pendingFlag_ ? 1 : 0);
    }
}

const Entity::ClassType& VehicleWeapon::getClassType()
{
    return ClassTypeVehicleWeapon;
}

float VehicleWeapon::facing() const
{
    // The third row of the orientation is the turret's forward direction, so the facing is derived
    // from the frame and not stored separately.
    return facingOf(orientation.row(2));
}

void VehicleWeapon::face(float angle)
{
    orientation.setRotationY(angle);
}

void VehicleWeapon::setAction(const WideString& action, bool /*force*/)
{
    // currentAction_ changes only to a name whose sequence was accepted, or to "Parked"; playSound
    // relies on it to pick the sound.
    if (setSequence(action)) {
        currentAction_ = action;
        return;
    }
    setSequence(WideString("Parked"));
    currentAction_ = WideString("Parked");
}

void VehicleWeapon::think()
{
    advanceSequence();
    turnStep();
    if (vehicle().isValid()) {
        // The turret has no movement of its own: it takes the vehicle's position at each think,
        // and its box and map placement must follow.
        position = vehicle().get()->position;
        moveBoxToPosition();
        updateMapPlacement();
    }
}

void VehicleWeapon::moveTo(const Vector3& destination, bool /*run*/, float /*stopDistance*/, float /*budgetScale*/,
                           bool /*flag*/)
{
    // For a turret, moving means turning: the destination is only a point to face, and turnStep
    // does the work over later thinks.
    destination_ = destination;
    destinationReached_ = false;
}

void VehicleWeapon::turnStep()
{
    if (destinationReached_)
        return;
    const float wanted = facingOf(destination_ - position);
    const float turned = stepToward(facing(), wanted);
    face(turned);
    if (turned != wanted)
        return;
    // Set before the request is repeated, because a target that has left the arc meanwhile makes
    // requestAttack call moveTo, which clears it again for another turn.
    destinationReached_ = true;
    if (pendingTarget_.isValid()) {
        requestAttack(pendingTarget_, pendingBodyLocation_, pendingFlag_);
    } else if (pendingFlag_) {
        // With no pending target, the flag marks a pending shot at a point. The point itself was
        // kept as the destination.
        pendingFlag_ = false;
        requestAttackPoint(destination_);
    }
}

bool VehicleWeapon::vehicleDisabled()
{
    Entity* ride = vehicle().get();
    // Validity is tested first, so the vehicle's state is asked only when there is a vehicle.
    return !vehicle().isValid() || !ride->isAlive() || ride->isBroken();
}

EntityHandle VehicleWeapon::shooter()
{
    // The attached unit comes first, then the first valid crew member, else a null handle. The
    // crew lookup needs a valid vehicle, which the attack requests check beforehand.
    if (attached_.isValid())
        return attached_;
    std::vector<EntityHandle> crew;
    vehicle().get()->getCrew(crew);
    for (EntityHandle member : crew)
        if (member.isValid())
            return member;
    return EntityHandle();
}

AttackCheck VehicleWeapon::fireAt(EntityHandle target, const Vector3& point, int32_t location)
{
    // Starts from an empty message so nothing of an earlier shot remains. No ammunition is used
    // here; that waits for attack.
    combat_ = CombatMessage();
    combat_.attacker = shooter();
    combat_.weapon = handle();
    combat_.target = target;
    combat_.location = location;
    combat_.hits = getWeaponMode()->ammoUsage;
    combat_.impact = point;
    setAction(WideString("Attack"), false);
    return AttackCheck();
}

AttackCheck VehicleWeapon::requestAttack(EntityHandle target, int32_t location, bool flag)
{
    if (vehicleDisabled())
        return AttackCheck();
    const Vector3 aim = target.get()->position;
    const float off = turnBetween(facing(), facingOf(aim - position));
    // The arc's edges count as outside. The request is then stored after moveTo, and the default
    // check returned does not mean that a shot was fired.
    if (off >= FireArc || off <= -FireArc) {
        moveTo(aim, false, 0.0f, 1.0f, false);
        pendingTarget_ = target;
        pendingBodyLocation_ = location;
        pendingFlag_ = flag;
        return AttackCheck();
    }
    // Cleared before the hit check, so a refused attack is not tried again when a turn ends.
    pendingTarget_ = EntityHandle();
    pendingBodyLocation_ = 0;
    pendingFlag_ = false;
    const AttackCheck check = attached_.get()->chanceToHitEntity(target, flag);
    if (check.failureFlags != 0)
        return check;
    return fireAt(target, aim, location);
}

AttackCheck VehicleWeapon::requestAttackPoint(const Vector3& point)
{
    if (vehicleDisabled())
        return AttackCheck();
    const float off = turnBetween(facing(), facingOf(point - position));
    if (off >= FireArc || off <= -FireArc) {
        moveTo(point, false, 0.0f, 1.0f, false);
        pendingTarget_ = EntityHandle();
        // A null target together with a set flag is how turnStep recognises a shot at a point;
        // with a target, the same field carries the caller's flag for the hit check.
        pendingFlag_ = true;
        return AttackCheck();
    }
    pendingTarget_ = EntityHandle();
    pendingFlag_ = false;
    const AttackCheck check = attached_.get()->chanceToHitPoint(point);
    if (check.failureFlags != 0)
        return check;
    return fireAt(EntityHandle(), point, 0);
}

void VehicleWeapon::attack(const halcyx::Integer3& offset)
{
    if (!combat_.weapon.isValid()) {
        debugMessage("onSequenceRelease called with no combat info set.");
        return;
    }
    // Without ammunition no shot leaves and no action points are charged.
    if (!consumeAmmo())
        return;
    // The offset is in quarters of a world unit within the turret's frame: 8 becomes 2.0, then is
    // turned with the facing so that the origin follows the barrel.
    const Vector3 local(static_cast<float>(offset.x) * 0.25f, static_cast<float>(offset.y) * 0.25f,
                        static_cast<float>(offset.z) * 0.25f);
    combat_.origin = position + orientation.transform(local);
    fireWeapon(combat_, getWeaponMode()->spread);
    // The attached unit pays for the shot; otherwise the attacker chosen by shooter does.
    EntityHandle operatorUnit = attached_.isValid() ? attached_ : combat_.attacker;
    operatorUnit.get()->changeActionPoints(-static_cast<float>(getAttackCost(operatorUnit)));
}

void VehicleWeapon::onSequenceEnd()
{
    if (!vehicleDisabled()) {
        setAction(WideString("Parked"), false);
        return;
    }
    // A disabled turret keeps its present sequence instead of parking. The delay is scaled by a
    // thousandth, so 500 puts the next engine think 0.5 after the current world time.
    setNextEngineThink(currentWorldTime() + static_cast<float>(sequenceDelay) * 0.001f);
}

void VehicleWeapon::playSound(int32_t /*event*/)
{
    const char* file = nullptr;
    if (currentAction_ == WideString("Attack"))
        file = "sound/game/vehTurret_Attack.wav";
    else if (currentAction_ == WideString("Broken"))
        file = "sound/game/vehTurret_Death1.wav";
    else if (currentAction_ == WideString("Death"))
        file = "sound/game/vehTurret_Death3.wav";
    // Actions other than the three above, "Parked" among them, are silent.
    if (file == nullptr)
        return;
    halcyx::soundManager.playSound3D(tableIndex(), WideString(file), position.x, position.y, position.z, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, false, 0);
}

} // namespace kyv
