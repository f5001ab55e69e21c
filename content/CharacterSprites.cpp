/*
 * Paints the game's character, critter and robot figures in code, imports them as animations and
 * writes one sprite file for each name the game's naming rules give. A role picks a pose of
 * joints, a view turns the joints into screen points, and a painter draws limbs and blobs in key
 * colours. Each body is imported once, as a main animation and a one-direction death animation,
 * which the files of that body share. For each file the shared palettes are recoloured to its
 * livery, the sequences are built from tables mapping roles to frame numbers, the sprite is
 * written and the palettes are put back. Blood pools take the same import and sequence steps
 * without roles or recolouring.
 */
#include "content/CharacterSprites.h"
#include "content/SpriteArchive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "game/core/CharacterSprite.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/sprite/Sprite.h"

using namespace halcyx;
namespace fs = std::filesystem;

namespace kyvcontent {

namespace {

// The sine table in View has this many entries and wraps its index by it, and the person's plan
// uses it as its number of directions. Changing it means refilling that table and revising the
// quarter-turn offset used for the cosine.
constexpr int32_t figureRotations = 8;

// What a frame shows. Every figure has the frames its body needs; a body
// without a frame shows the stand-in its table names.
enum Role : int32_t {
    // The numeric values matter. They index the role-to-frame tables, and personRoles walks the
    // range from this first value to RoleLyingForward, so a role put inside that range becomes a
    // person frame unless it is excluded there.
    RoleStand,
    RoleBreathe,
    RoleCrouch,
    RoleProne,
    RoleStandCrouchMid,
    RoleCrouchProneMid,
    RoleWalkA,
    RoleWalkB,
    RoleCrouchWalkA,
    RoleCrouchWalkB,
    RoleCrawlA,
    RoleCrawlB,
    RoleAim,
    RoleFire,
    RoleCrouchAim,
    RoleCrouchFire,
    RoleProneAim,
    RoleProneFire,
    RoleSwingBack,
    RoleSwingFore,
    RoleReachHigh,
    RoleReachLow,
    RoleCrouchReach,
    RoleProneReach,
    RoleClimbA,
    RoleClimbB,
    RoleDodge,
    RoleFallBackMid,
    RoleLyingBack,
    RoleFallForwardMid,
    // The last role personRoles takes from the range. Death kinds and burrowing come after it, so
    // that the person's main animation gets no frames for them.
    RoleLyingForward,
    RoleDeathExplode,
    RoleDeathElectrify,
    RoleDeathFire,
    RoleDeathMelt,
    RoleDeathCutinhalf,
    RoleDeathRiddled,
    RoleDeathBighole,
    RoleBurrowMid,
    RoleBurrowed,
    // The size of each table indexed by role, 40 at present. The blood pools also use a table of
    // this length for their 24 plain frame numbers, so it must not drop below 24.
    RoleCount
};

// A point of a figure: forward, sideways and up from the foot point, in pixels of a standing frame.
struct Joint {
    float u = 0.0f;
    float w = 0.0f;
    float v = 0.0f;
};

// A straight blend where t = 0 gives a and t = 1 gives b. t is not clamped, so a value outside
// that range carries on along the same line past the end.
Joint lerpJoint(const Joint& a, const Joint& b, float t)
{
    return Joint{a.u + (b.u - a.u) * t, a.w + (b.w - a.w) * t, a.v + (b.v - a.v) * t};
}

// The joints of a figure. A person uses them as named; a critter takes hip
// and chest as the back and front of its body, the feet as its hind and fore
// feet and the hand as its jaw; a robot takes the chest as its hull and the
// hand as its gun.
struct Figure {
    Joint footL, footR, hip, chest, head, hand;
    float weapon = 0.0f; // length of the weapon held forward of the hand
    bool flash = false;  // a muzzle flash at the weapon's end
};

// Blends the joints and the weapon length, while the flash is taken from a unchanged. From
// standing to lying on the back at t = 0.55 the hip height goes from 18 towards 2 and comes to
// 9.2, and the weapon shrinks from 9 to 4.05, so it is still drawn in the middle of the fall.
Figure lerpFigure(const Figure& a, const Figure& b, float t)
{
    Figure f = a;
    f.footL = lerpJoint(a.footL, b.footL, t);
    f.footR = lerpJoint(a.footR, b.footR, t);
    f.hip = lerpJoint(a.hip, b.hip, t);
    f.chest = lerpJoint(a.chest, b.chest, t);
    f.head = lerpJoint(a.head, b.head, t);
    f.hand = lerpJoint(a.hand, b.hand, t);
    f.weapon = a.weapon + (b.weapon - a.weapon) * t;
    return f;
}

// Colours painted as keys: the palette change of each file turns the cloth
// key (green) into its cloth colour and the gear key (blue) into its gear
// colour. Skin, blood and the effects are painted in colours no key matches.
Rgba clothKey(float shade)
{
    // The shade sits in the green channel alone, where paletteFor reads it back as green / 200.
    // That test wants green more than 40 above the other two channels, which are 40 here, so a
    // shade must be above 0.4: 0.5 gives 100 and passes, while 0.4 gives 80 and would stay green
    // in the finished file.
    return Rgba{40.0f, 200.0f * shade, 40.0f, 255.0f};
}
// Works as clothKey does, with the shade in blue. The darkest gear shade painted is the 0.45 of
// the robot's treads, whose blue of 90 is just above the 80 that paletteFor must see exceeded.
Rgba gearKey(float shade)
{
    return Rgba{40.0f, 40.0f, 200.0f * shade, 255.0f};
}
// These three colours are repeated as hex values in the list of figureInks. When one changes,
// change it there too, or its pixels snap to whichever listed ink is nearest.
const Rgba skinColour{200.0f, 150.0f, 115.0f, 255.0f};
const Rgba bloodColour{150.0f, 12.0f, 10.0f, 255.0f};
const Rgba darkColour{28.0f, 24.0f, 22.0f, 255.0f};

// The view of one rotation: rotation r faces r x 45 degrees from +z, seen
// from the isometric view (screen x = x - z, screen y = (x + z) / 2).
struct View {
    float fx = 0.0f, fz = 0.0f; // forward
    float footX = 0.0f, footY = 0.0f;
    float scale = 1.0f;

    // x and y are the canvas pixel of the foot point, from which the joints are measured. The
    // rotation must not be negative, since its remainder would then index before the start of the
    // table.
    View(int32_t rotation, float x, float y, float s) : footX(x), footY(y), scale(s)
    {
        constexpr float half = 0.70710678f;
        constexpr float sines[figureRotations] = {0.0f, half, 1.0f, half, 0.0f, -half, -1.0f, -half};
        fx = sines[rotation % figureRotations];
        // The cosine is the sine a quarter turn further on, which is two steps of 45 degrees.
        // Rotation 0 gives fx = 0 and fz = 1, facing +z; rotation 2 gives fx = 1 and fz = 0,
        // facing +x.
        fz = sines[(rotation + 2) % figureRotations];
    }
    // Turns the joint into world axes first, then projects it. With 10 units forward, rotation 0
    // gives wx = 0 and wz = 10, so the point lands 7 pixels left of the foot; rotation 3 gives
    // 7.07 and -7.07, so it lands 9.9 pixels to the right. A figure seen side-on is therefore
    // about one pixel long per unit, which decides how much canvas width a long pose needs.
    float x(const Joint& j) const
    {
        const float wx = j.u * fx + j.w * fz;
        const float wz = j.u * fz - j.w * fx;
        return footX + (wx - wz) * 0.7f * scale;
    }
    float y(const Joint& j) const
    {
        const float wx = j.u * fx + j.w * fz;
        const float wz = j.u * fz - j.w * fx;
        // The ground part uses half the factor of x, which gives the flattened isometric floor.
        // Height is subtracted because screen y grows downwards, and it is not foreshortened: a
        // head at 37 stands 37 pixels above the foot point at scale 1.
        return footY + ((wx + wz) * 0.35f - j.v) * scale;
    }
    // The joint moved forward by the length.
    Joint ahead(const Joint& j, float length) const { return Joint{j.u + length, j.w, j.v}; }
};

// The width is scaled along with the joints, so a plan with another scale keeps its proportions.
// There is no depth test here or in blob: what is painted later covers what is there, and the
// order of calls in the painters decides what is in front.
void limb(Canvas& canvas, const View& view, const Joint& a, const Joint& b, float width, Rgba colour)
{
    canvas.line(view.x(a), view.y(a), view.x(b), view.y(b), width * view.scale, colour);
}

void blob(Canvas& canvas, const View& view, const Joint& j, float radius, Rgba colour)
{
    canvas.disc(view.x(j), view.y(j), radius * view.scale, colour);
}

// ---- The person

Figure personStand()
{
    // The base that personPose alters. A role that changes a few joints keeps the rest from here,
    // the weapon length of 9 included, so poses with an empty hand have to set the weapon to 0.
    Figure f;
    f.footL = {0, -3, 0};
    f.footR = {0, 3, 0};
    f.hip = {0, 0, 18};
    f.chest = {0, 0, 29};
    f.head = {0, 0, 37};
    f.hand = {6, 3, 21};
    f.weapon = 9.0f;
    return f;
}

// One foot is set forward and the other back, and the hip drops from 18 to 10 and the head from 37
// to 26. The crouched walk, aim, fire and reach poses start from this figure, so a change here
// moves all of them.
Figure personCrouch()
{
    Figure f;
    f.footL = {3, -3, 0};
    f.footR = {-3, 3, 0};
    f.hip = {-3, 0, 10};
    f.chest = {0, 0, 19};
    f.head = {1, 0, 26};
    f.hand = {7, 3, 15};
    f.weapon = 9.0f;
    return f;
}

// The body lies along the forward axis, with the feet at -19 and the head at 11, so the foot point
// falls under the trunk and the figure stays near the middle of its canvas. With the weapon it
// reaches 15 + 9 = 24 units forward, against the 32 pixels the person's canvas has on each side of
// the foot point.
Figure personProne()
{
    Figure f;
    f.footL = {-19, -3, 1};
    f.footR = {-19, 3, 1};
    f.hip = {-8, 0, 2};
    f.chest = {3, 0, 3};
    f.head = {11, 0, 5};
    f.hand = {15, 3, 3};
    f.weapon = 9.0f;
    return f;
}

// The feet point forward and the head back, the reverse of the prone pose. The weapon keeps its
// default length of 0, so none is drawn. This is also the figure on which the person's death marks
// are painted, since personPose gives it for roles it does not name.
Figure personLyingBack()
{
    Figure f;
    f.footL = {15, -3, 1};
    f.footR = {15, 4, 1};
    f.hip = {4, 0, 2};
    f.chest = {-7, 0, 3};
    f.head = {-15, 0, 4};
    f.hand = {-4, 9, 2};
    return f;
}

// The prone figure with the head lowered and the arm flung sideways. The weapon has to be cleared
// here because personProne sets one.
Figure personLyingForward()
{
    Figure f = personProne();
    f.head = {12, 0, 3};
    f.hand = {14, 8, 1};
    f.weapon = 0.0f;
    return f;
}

// Starts from the standing figure and either adjusts it or replaces it. In the crouched and prone
// cases the replacement must come before the joint changes, as the assignment overwrites the whole
// figure.
Figure personPose(Role role)
{
    Figure f = personStand();
    switch (role) {
    case RoleStand:
        break;
    case RoleBreathe:
        f.chest.v += 1.0f;
        f.head.v += 1.0f;
        break;
    case RoleCrouch:
        return personCrouch();
    case RoleProne:
        return personProne();
    case RoleStandCrouchMid:
        return lerpFigure(personStand(), personCrouch(), 0.5f);
    case RoleCrouchProneMid:
        return lerpFigure(personCrouch(), personProne(), 0.5f);
    case RoleWalkA:
    case RoleWalkB: {
        // The sign swaps the legs between the two frames: in A the left foot is 5 forward and the
        // right 5 back, in B the reverse. Played with the resting pose between them, the pair
        // makes one full stride.
        const float s = role == RoleWalkA ? 1.0f : -1.0f;
        f.footL.u = 5.0f * s;
        f.footR.u = -5.0f * s;
        f.hip.v -= 1.0f;
        break;
    }
    case RoleCrouchWalkA:
    case RoleCrouchWalkB: {
        f = personCrouch();
        const float s = role == RoleCrouchWalkA ? 1.0f : -1.0f;
        f.footL.u = 4.0f * s;
        f.footR.u = -4.0f * s;
        break;
    }
    case RoleCrawlA:
    case RoleCrawlB: {
        f = personProne();
        // The prone feet already lie at -19, so the swing is added to them where the upright walks
        // can set it outright. The single drawn hand moves with the left foot.
        const float s = role == RoleCrawlA ? 1.0f : -1.0f;
        f.footL.u += 2.0f * s;
        f.footR.u -= 2.0f * s;
        f.hand.u += 2.0f * s;
        break;
    }
    case RoleAim:
    case RoleFire:
        f.hand = {10, 2, 28};
        f.weapon = 12.0f;
        // Aiming and firing share a pose and differ in the flash alone, so the body does not jump
        // when a sequence switches between them. The crouched and prone pairs keep to the same
        // rule.
        f.flash = role == RoleFire;
        break;
    case RoleCrouchAim:
    case RoleCrouchFire:
        f = personCrouch();
        f.hand = {10, 2, 19};
        f.weapon = 12.0f;
        f.flash = role == RoleCrouchFire;
        break;
    case RoleProneAim:
    case RoleProneFire:
        f = personProne();
        f.hand = {17, 2, 5};
        f.weapon = 12.0f;
        f.flash = role == RoleProneFire;
        break;
    case RoleSwingBack:
        f.hand = {-4, 4, 38};
        f.chest.u = -1.0f;
        break;
    case RoleSwingFore:
        f.hand = {12, 3, 16};
        f.chest.u = 2.0f;
        f.head.u = 2.0f;
        break;
    case RoleReachHigh:
        f.hand = {8, 2, 40};
        f.weapon = 0.0f;
        break;
    case RoleReachLow:
        f.chest = {3, 0, 26};
        f.head = {6, 0, 32};
        f.hand = {10, 2, 4};
        f.weapon = 0.0f;
        break;
    case RoleCrouchReach:
        f = personCrouch();
        f.hand = {12, 2, 3};
        f.weapon = 0.0f;
        break;
    case RoleProneReach:
        f = personProne();
        f.hand = {19, 2, 1};
        f.weapon = 0.0f;
        break;
    case RoleClimbA:
    case RoleClimbB: {
        const float s = role == RoleClimbA ? 1.0f : -1.0f;
        // In A the left foot is on the higher rung and in B the right one. The figure has one hand
        // joint, so the hand changes sides with the sign to look like hand over hand.
        f.footL = {1, -3, s > 0 ? 6.0f : 0.0f};
        f.footR = {1, 3, s > 0 ? 0.0f : 6.0f};
        f.hand = {2, 3 * s, 40};
        f.weapon = 0.0f;
        break;
    }
    case RoleDodge:
        f.chest.w = -5.0f;
        f.head.w = -8.0f;
        f.head.v -= 1.0f;
        f.hand.w = -2.0f;
        break;
    case RoleFallBackMid:
        f = lerpFigure(personStand(), personLyingBack(), 0.55f);
        break;
    case RoleLyingBack:
        return personLyingBack();
    case RoleFallForwardMid:
        f = lerpFigure(personStand(), personLyingForward(), 0.55f);
        break;
    case RoleLyingForward:
        return personLyingForward();
    // Takes the death kinds, which need a body on the ground for their marks or for cutting in
    // two. A new role without a case of its own also ends up lying on its back.
    default:
        return personLyingBack();
    }
    return f;
}

void paintPersonFigure(Canvas& canvas, const View& view, const Figure& f)
{
    canvas.disc(view.footX, view.footY + 1.0f, 8.0f * view.scale, withAlpha(darkColour, 70.0f));
    limb(canvas, view, f.hip, f.footL, 3.5f, clothKey(0.55f));
    limb(canvas, view, f.hip, f.footR, 3.5f, clothKey(0.65f));
    limb(canvas, view, f.hip, f.chest, 8.0f, clothKey(1.0f));
    // The armour plate across the chest and the belt.
    limb(canvas, view, lerpJoint(f.hip, f.chest, 0.55f), f.chest, 6.0f, gearKey(0.9f));
    blob(canvas, view, f.hip, 3.0f, gearKey(0.6f));
    limb(canvas, view, f.chest, f.hand, 2.8f, clothKey(0.8f));
    blob(canvas, view, f.hand, 1.6f, skinColour);
    blob(canvas, view, f.head, 4.5f, skinColour);
    const Joint eye = view.ahead(f.head, 2.0f);
    blob(canvas, view, eye, 1.1f, darkColour);
    if (f.weapon > 0.0f) {
        const Joint tip = view.ahead(f.hand, f.weapon);
        limb(canvas, view, f.hand, tip, 2.5f, hex(0x303030));
        if (f.flash)
            canvas.glow(view.x(view.ahead(tip, 3.0f)), view.y(view.ahead(tip, 3.0f)), 6.0f * view.scale, hex(0xffd040));
    }
}

// ---- The critter and the robot

Figure beastStand()
{
    // Serves critters and robots alike. Both feet have w = 0 because each stands for a pair: the
    // painters draw it twice, shifted to the left and to the right.
    Figure f;
    f.hip = {-8, 0, 7};
    f.chest = {7, 0, 8};
    f.head = {13, 0, 11};
    f.footL = {-8, 0, 0};
    f.footR = {7, 0, 0};
    f.hand = {17, 0, 9};
    return f;
}

// The feet go out to w = 9 at the height of the body, which shows the animal rolled onto its side.
// The hand is put on the head, so the jaw has no length. The robot painter ignores the sideways
// place of the feet and keeps its treads beside the hull.
Figure beastLying(bool forward)
{
    Figure f;
    f.hip = {-8, 0, 3};
    f.chest = {7, 0, 3};
    f.head = {forward ? 14.0f : 12.0f, forward ? 0.0f : 2.0f, forward ? 2.0f : 4.0f};
    f.footL = {-8, 9, 3};
    f.footR = {7, 9, 3};
    f.hand = f.head;
    return f;
}

Figure beastPose(Role role)
{
    Figure f = beastStand();
    switch (role) {
    case RoleBreathe:
        f.head.v += 1.0f;
        f.hand.v += 1.0f;
        break;
    case RoleWalkA:
    case RoleWalkB: {
        // footL is the hind pair and footR the fore pair, so the pairs move towards each other in
        // A, from -8 and 7 to -5 and 4, and apart in B, to -11 and 10.
        const float s = role == RoleWalkA ? 1.0f : -1.0f;
        f.footL.u += 3.0f * s;
        f.footR.u -= 3.0f * s;
        break;
    }
    case RoleAim:
        f.head = {10, 0, 13};
        f.hand = {14, 0, 13};
        break;
    case RoleFire:
        f.head = {16, 0, 8};
        f.hand = {21, 0, 7};
        f.flash = true;
        break;
    case RoleReachLow:
        f.head = {15, 0, 4};
        f.hand = {19, 0, 2};
        break;
    case RoleDodge:
        f.hip.w = -4.0f;
        f.chest.w = -4.0f;
        f.head.w = -4.0f;
        f.hand.w = -4.0f;
        break;
    case RoleFallBackMid:
        f = lerpFigure(beastStand(), beastLying(false), 0.5f);
        break;
    case RoleLyingBack:
        return beastLying(false);
    case RoleFallForwardMid:
        f = lerpFigure(beastStand(), beastLying(true), 0.5f);
        break;
    case RoleLyingForward:
        return beastLying(true);
    case RoleBurrowMid:
        // Lowers the body by 5 and leaves the feet on the ground, so the legs fold and the animal
        // seems to sink. It is the step between standing and the bare mound that paintFrame draws
        // for RoleBurrowed.
        f.hip.v -= 5.0f;
        f.chest.v -= 5.0f;
        f.head.v -= 5.0f;
        f.hand.v -= 5.0f;
        break;
    default:
        break;
    }
    return f;
}

// Paints from the shadow upwards: legs, the stroke behind the hip, trunk, neck, head, jaw and eye.
// The trunk has to follow the legs to hide where they join it. The flash sits on the jaw, so for a
// critter RoleFire reads as a bite.
void paintCritterFigure(Canvas& canvas, const View& view, const Figure& f)
{
    canvas.disc(view.footX, view.footY + 1.0f, 10.0f * view.scale, withAlpha(darkColour, 70.0f));
    for (float side : {-3.0f, 3.0f}) {
        limb(canvas, view, Joint{f.hip.u, f.hip.w + side, f.hip.v}, Joint{f.footL.u, f.footL.w + side, f.footL.v}, 2.5f,
             clothKey(0.5f));
        limb(canvas, view, Joint{f.chest.u, f.chest.w + side, f.chest.v}, Joint{f.footR.u, f.footR.w + side, f.footR.v},
             2.5f, clothKey(0.6f));
    }
    limb(canvas, view, f.hip, Joint{f.hip.u - 7.0f, f.hip.w, f.hip.v + 3.0f}, 2.0f, clothKey(0.7f));
    limb(canvas, view, f.hip, f.chest, 9.0f, clothKey(1.0f));
    limb(canvas, view, f.chest, f.head, 5.0f, clothKey(0.9f));
    blob(canvas, view, f.head, 4.0f, clothKey(0.85f));
    limb(canvas, view, f.head, f.hand, 2.0f, gearKey(0.9f));
    blob(canvas, view, view.ahead(f.head, 1.5f), 1.0f, darkColour);
    if (f.flash)
        canvas.glow(view.x(f.hand), view.y(f.hand), 4.0f * view.scale, hex(0xfff0c0));
}

void paintRobotFigure(Canvas& canvas, const View& view, const Figure& f)
{
    canvas.disc(view.footX, view.footY + 1.0f, 10.0f * view.scale, withAlpha(darkColour, 70.0f));
    // The treads take their length from the feet but their sideways place from the middle of the
    // hull, 5 units to each side, so when the hull leans aside the treads go with it.
    const Joint middle = lerpJoint(f.hip, f.chest, 0.5f);
    // Treads on both sides, the hull, the sensor head and the gun.
    for (float side : {-5.0f, 5.0f})
        limb(canvas, view, Joint{f.footL.u, middle.w + side, f.footL.v + 1.5f},
             Joint{f.footR.u, middle.w + side, f.footR.v + 1.5f}, 4.0f, gearKey(0.45f));
    limb(canvas, view, f.hip, f.chest, 11.0f, gearKey(1.0f));
    limb(canvas, view, middle, Joint{middle.u, middle.w, middle.v + 4.0f}, 7.0f, clothKey(0.9f));
    blob(canvas, view, f.head, 3.5f, gearKey(0.75f));
    blob(canvas, view, view.ahead(f.head, 2.0f), 1.2f, hex(0xff3020));
    limb(canvas, view, f.chest, view.ahead(f.hand, 3.0f), 2.5f, hex(0x303030));
    if (f.flash)
        canvas.glow(view.x(view.ahead(f.hand, 5.0f)), view.y(view.ahead(f.hand, 5.0f)), 5.0f * view.scale,
                    hex(0xffd040));
}

// The marks a death kind leaves on the lying figure.
void paintDeathMarks(Canvas& canvas, const View& view, const Figure& f, Role role)
{
    switch (role) {
    case RoleDeathElectrify:
        for (const Joint& j : {f.chest, f.head, f.hip})
            canvas.glow(view.x(j), view.y(j), 7.0f * view.scale, Rgba{90.0f, 220.0f, 255.0f, 200.0f});
        break;
    case RoleDeathFire:
        for (const Joint& j : {f.chest, f.hip, f.head})
            canvas.glow(view.x(j), view.y(j) - 3.0f, 8.0f * view.scale, Rgba{255.0f, 140.0f, 40.0f, 220.0f});
        break;
    case RoleDeathRiddled:
        // Spreads seven holes from hip to head at t = i / 6. The remainder of i * 5 by 7 gives 0,
        // 5, 3, 1, 6, 4, 2, so less 3 the sideways shifts are -3, 2, 0, -2, 3, 1, -1. Each shift
        // occurs once, which looks scattered yet comes out the same in every run.
        for (int32_t i = 0; i < 7; ++i) {
            const Joint j = lerpJoint(f.hip, f.head, static_cast<float>(i) / 6.0f);
            blob(canvas, view, Joint{j.u, j.w + static_cast<float>((i * 5) % 7) - 3.0f, j.v + 1.0f}, 1.3f, bloodColour);
        }
        break;
    case RoleDeathBighole:
        // The blood goes down first and the smaller dark disc over it, leaving a red ring. The
        // other way round the hole would be covered.
        blob(canvas, view, f.chest, 4.5f, bloodColour);
        blob(canvas, view, f.chest, 2.5f, darkColour);
        break;
    default:
        break;
    }
}

// The body kinds: how a figure of a role is painted, which roles have a
// frame of their own and the frame size.
enum class Body { Person, Critter, Robot };

// Everything the import needs to know about a body. The foot pixel is used twice, to place the
// painted figure and as the sprite's foot position, so the two cannot drift apart. A role's place
// in the list is its frame number.
struct BodyPlan {
    Body body;
    const char* name;
    int32_t width, height, footX, footY;
    float scale;
    int32_t rotations;
    std::vector<Role> roles; // the frames of the main animation, in order
};

// The person's frames: every role up to lying but those another frame stands in for.
std::vector<Role> personRoles()
{
    // Gives 26 frames, the 31 roles up to RoleLyingForward less five, which makes 208 pictures in
    // eight directions. Each role left out has an entry in standIn leading to a role that is kept,
    // and one added to the exclusions needs the same, or it falls back to frame 0.
    std::vector<Role> roles;
    for (int32_t r = RoleStand; r <= RoleLyingForward; ++r)
        if (r != RoleBreathe && r != RoleStandCrouchMid && r != RoleCrouchProneMid && r != RoleCrouchReach &&
            r != RoleProneReach)
            roles.push_back(static_cast<Role>(r));
    return roles;
}

// Twelve frames, which in four directions make 48 pictures. The order can change freely, because
// the frame tables are built by searching this list.
const std::vector<Role> beastRoles = {RoleStand,          RoleWalkA,        RoleWalkB,       RoleAim,
                                      RoleFire,           RoleReachLow,     RoleFallBackMid, RoleLyingBack,
                                      RoleFallForwardMid, RoleLyingForward, RoleBurrowMid,   RoleBurrowed};

// The frames of the death kinds: the collapse and the end of each kind, seen from one side only (an
// animation of one direction), which keeps the number of pictures to import low.
const std::vector<Role> deathRoles = {RoleFallBackMid, RoleDeathExplode,   RoleDeathElectrify, RoleDeathFire,
                                      RoleDeathMelt,   RoleDeathCutinhalf, RoleDeathRiddled,   RoleDeathBighole};

// The role a body without a frame of its own shows instead.
Role standIn(Role role)
{
    // Gives one step and not the final answer, so the caller repeats it until it meets a role the
    // body has. For a critter RoleCrouchReach leads to RoleCrouchAim and then to RoleAim, while a
    // person stops at RoleCrouchAim. A role without a substitute returns itself, so the caller has
    // to limit the number of steps.
    switch (role) {
    case RoleBreathe:
    case RoleDodge:
        return RoleStand;
    case RoleStandCrouchMid:
        return RoleCrouch;
    case RoleCrouchProneMid:
        return RoleProne;
    case RoleCrouchReach:
        return RoleCrouchAim;
    case RoleProneReach:
        return RoleProneAim;
    case RoleCrouch:
    case RoleProne:
    case RoleClimbA:
    case RoleClimbB:
        return RoleStand;
    case RoleCrouchWalkA:
    case RoleCrawlA:
        return RoleWalkA;
    case RoleCrouchWalkB:
    case RoleCrawlB:
        return RoleWalkB;
    case RoleCrouchAim:
    case RoleProneAim:
    case RoleSwingBack:
        return RoleAim;
    case RoleCrouchFire:
    case RoleProneFire:
    case RoleSwingFore:
        return RoleFire;
    case RoleReachHigh:
        return RoleReachLow;
    case RoleBurrowMid:
    case RoleBurrowed:
        return RoleStand;
    default:
        return role;
    }
}

Canvas paintFrame(const BodyPlan& plan, Role role, int32_t rotation)
{
    Canvas canvas(plan.width, plan.height);
    const View view(rotation, static_cast<float>(plan.footX), static_cast<float>(plan.footY), plan.scale);
    const bool person = plan.body == Body::Person;
    // The mound, the scattered pieces and the melted puddle have no joints, so they are painted
    // and returned before a pose is asked for.
    if (role == RoleBurrowed) {
        canvas.disc(view.footX, view.footY - 1.0f, 9.0f * view.scale, hex(0x7a5a3c));
        canvas.disc(view.footX - 2.0f, view.footY - 3.0f, 5.0f * view.scale, hex(0x8c6a48));
        return canvas;
    }
    if (role == RoleDeathExplode) {
        // Scattered pieces in a stain.
        canvas.disc(view.footX, view.footY, 12.0f * view.scale, Rgba{120.0f, 10.0f, 8.0f, 200.0f});
        for (int32_t i = 0; i < 9; ++i) {
            // The pieces stand 0.7 radians apart and the rotation turns the whole scatter. There
            // is no random number, so repeated runs paint the same picture. Every third piece,
            // that is 0, 3 and 6, is skin and the rest are cloth.
            const float a = static_cast<float>(i) * 0.7f + static_cast<float>(rotation);
            const Joint piece{std::cos(a) * (6.0f + static_cast<float>(i)), std::sin(a) * 8.0f, 1.0f};
            blob(canvas, view, piece, 2.0f, i % 3 == 0 ? skinColour : clothKey(0.7f));
        }
        return canvas;
    }
    if (role == RoleDeathMelt) {
        canvas.disc(view.footX, view.footY, 11.0f * view.scale, Rgba{170.0f, 150.0f, 60.0f, 230.0f});
        canvas.disc(view.footX + 2.0f, view.footY - 1.0f, 6.0f * view.scale, clothKey(0.5f));
        return canvas;
    }
    Figure figure = person ? personPose(role) : beastPose(role);
    if (role == RoleDeathCutinhalf) {
        // The two halves apart.
        Figure upper = figure;
        // Each half is the whole figure with the unwanted joints gathered on the hip, so the
        // ordinary person painter can draw it without knowing about halves.
        upper.footL = upper.footR = upper.hip;
        Figure lower = figure;
        lower.chest = lower.head = lower.hand = lower.hip;
        // The feet of the upper half were put on its hip, so they must move with it; left behind,
        // they would stretch legs across the gap. For the person the upper hip goes from 4 to -1,
        // towards the head, which parts the halves by 5 units.
        for (Joint* j : {&upper.hip, &upper.chest, &upper.head, &upper.hand, &upper.footL, &upper.footR})
            j->u -= 5.0f;
        canvas.disc(view.footX, view.footY, 10.0f * view.scale, Rgba{130.0f, 10.0f, 8.0f, 180.0f});
        if (person) {
            paintPersonFigure(canvas, view, lower);
            paintPersonFigure(canvas, view, upper);
        } else if (plan.body == Body::Critter) {
            paintCritterFigure(canvas, view, figure);
        } else {
            paintRobotFigure(canvas, view, figure);
        }
        return canvas;
    }
    if (person)
        paintPersonFigure(canvas, view, figure);
    else if (plan.body == Body::Critter)
        paintCritterFigure(canvas, view, figure);
    else
        paintRobotFigure(canvas, view, figure);
    paintDeathMarks(canvas, view, figure, role);
    return canvas;
}

// Every colour a figure is painted with. A frame's pixels are snapped to the
// nearest of them (edges where shapes meet included), so that the pictures of
// an animation hold only these colours: the importer's palette then holds
// them exactly, its dithering has no error to spread, and it works through a
// handful of colours per picture instead of hundreds.
const std::vector<Rgba>& figureInks()
{
    // Built at the first call and kept, since inkOf asks for it for each visible pixel. It holds
    // 28 inks: nine cloth shades, five gear shades and fourteen fixed colours.
    static const std::vector<Rgba> inks = [] {
        std::vector<Rgba> list;
        // These must include each shade the painters pass to clothKey, and the next list each one
        // passed to gearKey. A shade that is missing raises no error; its pixels become the
        // nearest listed ink and the difference in shading is lost.
        for (float shade : {0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.8f, 0.85f, 0.9f, 1.0f})
            list.push_back(clothKey(shade));
        for (float shade : {0.45f, 0.6f, 0.75f, 0.9f, 1.0f})
            list.push_back(gearKey(shade));
        // None of these may pass the key test in paletteFor, or a livery would recolour it. The
        // electric glow 0x5adcff comes closest: its blue of 255 is above its green of 220, but by
        // 35, less than the margin of 40.
        for (uint32_t rgb : {0xc89673u, 0x960c0au, 0x1c1816u, 0x303030u, 0xffd040u, 0xfff0c0u, 0x5adcffu, 0xff8c28u,
                             0xaa963cu, 0x7a5a3cu, 0x8c6a48u, 0xff3020u, 0x780a08u, 0xf0f0f0u})
            list.push_back(hex(rgb));
        return list;
    }();
    return inks;
}

Rgba inkOf(const Rgba& colour)
{
    // Clear pixels carry the dark ink too: pure black (which fills the unused end of the importer's
    // palette many times over) would make every clear pixel a search among all those entries.
    if (colour.a <= 0.0f)
        return Rgba{darkColour.r, darkColour.g, darkColour.b, 0.0f};
    const Rgba* best = nullptr;
    float bestDistance = 0.0f;
    for (const Rgba& ink : figureInks()) {
        const float dr = ink.r - colour.r, dg = ink.g - colour.g, db = ink.b - colour.b;
        // Squared distance is enough for comparing, so no root is taken. For a pixel of 130, 10, 8
        // the stain 120, 10, 8 is at 100 and the blood 150, 12, 10 at 408, so the stain wins. On a
        // tie the earlier ink stays, because the test is strict.
        const float distance = dr * dr + dg * dg + db * db;
        if (best == nullptr || distance < bestDistance) {
            best = &ink;
            bestDistance = distance;
        }
    }
    // The alpha is the pixel's own, so soft edges stay soft while their colour becomes one of the
    // inks.
    return Rgba{best->r, best->g, best->b, colour.a};
}

// Imports the frames painted into a folder of the scratch folder; null on failure.
RefPtr<SpriteAnimation> importFrames(const fs::path& scratch, const std::string& name, int32_t frames,
                                     int32_t rotations, const std::function<Canvas(int32_t, int32_t)>& paint)
{
    const fs::path folder = scratch / name;
    // Clears what an earlier run left, so that frames beyond the present count do not lie among
    // the new ones. The error codes of both folder calls are dropped, since a folder that cannot
    // be used shows up when the first picture is written.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    for (int32_t r = 0; r < rotations; ++r)
        for (int32_t f = 0; f < frames; ++f) {
            char file[96];
            // The rotation comes before the frame in the name, as in person_base_3_0012.png for
            // rotation 3 and frame 12, while the paint function takes the frame first. Swapping
            // the two arguments would still compile and would mix up the pictures.
            std::snprintf(file, sizeof file, "%s_base_%d_%04d.png", name.c_str(), r, f);
            Canvas frame = paint(f, r);
            for (int32_t y = 0; y < frame.height(); ++y)
                for (int32_t x = 0; x < frame.width(); ++x)
                    frame.at(x, y) = inkOf(frame.at(x, y));
            if (!frame.writePng(folder / file, 1))
                return nullptr;
        }
    return importScratchAnimation(scratch, name);
}

// ---- Sequences

// Builds one sequence: frame entries with their step distances, control codes with their operands.
class SequenceBuilder {
public:
    // Keeps a reference to the table, so the vector must outlive the builder; a temporary would
    // leave it dangling. The animation number is the place of an animation in the sprite, in the
    // order in which they were added.
    explicit SequenceBuilder(const std::vector<int32_t>& frameOf, uint16_t animation = 0)
        : frameOf_(frameOf), animation_(animation)
    {
    }
    SequenceBuilder& delay(int16_t milliseconds) { return code(-3, milliseconds); }
    // The parameter hides the private method of the same name, which is why the call goes through
    // this.
    SequenceBuilder& cue(int16_t code) { return this->code(code); }
    SequenceBuilder& fire() { return code(-42); }
    SequenceBuilder& hook() { return code(-45); }
    SequenceBuilder& loop() { return code(-4); }
    // Looks the frame up by the role's number and does not check the range, so the role must lie
    // inside the table. A step of 0 means that no value is stored for the frame.
    SequenceBuilder& show(Role role, float step = 0.0f)
    {
        entries_.push_back(static_cast<int16_t>(frameOf_[static_cast<size_t>(role)]));
        values_.push_back(step);
        return *this;
    }
    // Needs at least one entry, as the first is read without a check. The animation number is
    // handed over with that first entry. The values go in after all the entries, when each index
    // already has its final place; zero values are skipped.
    void addTo(Sprite& sprite, const std::string& name) const
    {
        const WideString sequenceName(name.c_str());
        // The first entry makes the sequence; the rest go in by index, without a search by name each.
        sprite.setSequenceFrame(0, entries_[0], animation_, sequenceName);
        const int32_t index = sprite.findSequence(sequenceName);
        for (size_t i = 1; i < entries_.size(); ++i)
            sprite.insertSequenceFrame(index, static_cast<int32_t>(i), entries_[i]);
        for (size_t i = 0; i < values_.size(); ++i)
            if (values_[i] != 0.0f)
                sprite.setFrameValue(index, static_cast<int32_t>(i), values_[i]);
    }

private:
    SequenceBuilder& code(int16_t value, int16_t operand = 0)
    {
        entries_.push_back(value);
        values_.push_back(0.0f);
        // The delay code is followed by its operand as an entry of its own. Both lists grow by two
        // so that they stay in step: delay(300) and one frame n give entries -3, 300, n and values
        // 300, 0, 0. If the lists differed in length, later step distances would land on the wrong
        // frames.
        if (value == -3) {
            entries_.push_back(operand);
            values_.back() = static_cast<float>(operand);
            values_.push_back(0.0f);
        }
        return *this;
    }
    const std::vector<int32_t>& frameOf_;
    uint16_t animation_;
    std::vector<int16_t> entries_;
    std::vector<float> values_;
};

// One row per posture, so that the same code can build each sequence three times. The name is the
// prefix of the sequence names, and walkStep is the distance stored on each walking frame.
struct PostureFrames {
    const char* name;
    Role rest, walkA, walkB, aim, fire, reach, swingBack, swingFore;
    float walkStep;
};

// Crouched and prone figures have no swing frames, so their rows reuse aiming and firing for a
// blow. The step shrinks with the posture, from 0.15 to 0.1 to 0.06.
const PostureFrames postureFrames[] = {
    {"Stand", RoleStand, RoleWalkA, RoleWalkB, RoleAim, RoleFire, RoleReachLow, RoleSwingBack, RoleSwingFore, 0.15f},
    {"Crouch", RoleCrouch, RoleCrouchWalkA, RoleCrouchWalkB, RoleCrouchAim, RoleCrouchFire, RoleCrouchReach,
     RoleCrouchAim, RoleCrouchFire, 0.1f},
    {"Prone", RoleProne, RoleCrawlA, RoleCrawlB, RoleProneAim, RoleProneFire, RoleProneReach, RoleProneAim,
     RoleProneFire, 0.06f},
};

// These words are joined into sequence names behind the posture and "Attack", as in
// StandAttackPistolSingle or CrouchAttackKnifeThrust. Changing the spelling changes the name the
// sequence is stored under.
const char* const gunItems[] = {"Pistol", "SMG", "Rifle", "Heavy", "Minigun", "Rocket"};
const char* const meleeItems[] = {"Knife", "Club", "Spear"};
const char* const meleeAnimations[] = {"Swing", "Slash", "Thrust", "Throw"};
const char* const unarmedAnimations[] = {"One", "Two", "Three", "Four"};

// Every sequence an actor of the body asks for, playing the animation's frames.
void addCharacterSequences(Sprite& sprite, const std::vector<int32_t>& frameOf,
                           const std::vector<int32_t>& deathFrameOf)
{
    // Each call gives a fresh builder on the main animation. The returned builder refers to the
    // caller's table and not to anything inside the lambda, so it is sound to return it.
    auto build = [&frameOf]() { return SequenceBuilder(frameOf); };
    for (const PostureFrames& p : postureFrames) {
        const std::string posture = p.name;
        const bool standing = posture == "Stand";
        // Rest and the rest animations.
        build().delay(300).show(p.rest).addTo(sprite, posture);
        // Crouched and prone figures repeat their resting frame where a standing one rises, so the
        // sequence has the same length in each posture.
        build()
            .delay(600)
            .show(p.rest)
            .show(standing ? RoleBreathe : p.rest)
            .show(p.rest)
            .addTo(sprite, posture + "Breathe");
        build()
            .delay(250)
            .show(p.rest)
            .show(standing ? RoleDodge : p.rest)
            .show(standing ? RoleBreathe : p.rest)
            .show(p.rest)
            .addTo(sprite, posture + "Fidget");
        // Moving: footsteps left (-40) and right (-41), looping until the movement ends it.
        for (const char* action : {"Walk", "Run"}) {
            // Running doubles the step and shortens the delay from 110 to 80. The four frames of a
            // standing walk store 4 x 0.15 = 0.6 in all, and those of a run 1.2.
            const float step = std::string(action) == "Run" ? p.walkStep * 2.0f : p.walkStep;
            build()
                .delay(std::string(action) == "Run" ? 80 : 110)
                .cue(-40)
                .show(p.walkA, step)
                .show(p.rest, step)
                .cue(-41)
                .show(p.walkB, step)
                .show(p.rest, step)
                .loop()
                .addTo(sprite, posture + action);
        }
        // Using something, and picking up (its hook frame takes the item).
        for (const char* use : {"Magic", "Magichigh", "Magiclow"}) {
            // The high reach is used for a standing figure alone, and not for "Magiclow"; the
            // other cases take the posture's own reach. For a body without RoleReachHigh the frame
            // table turns it into the low reach.
            const Role reach = standing && std::string(use) != "Magiclow" ? RoleReachHigh : p.reach;
            build().delay(150).show(p.rest).show(reach).cue(-44).show(reach).show(p.rest).addTo(sprite, posture + use);
        }
        build().delay(150).show(p.rest).show(p.reach).hook().show(p.reach).show(p.rest).addTo(sprite,
                                                                                              posture + "Pickup");
        for (const char* dodge : {"DodgeOne", "DodgeTwo"})
            build().delay(120).cue(-44).show(standing ? RoleDodge : p.rest).show(p.rest).addTo(sprite, posture + dodge);
        // Attacks: plain, by animation name, by item type, by item type and animation name.
        const std::string attack = posture + "Attack";
        // The fire code is placed once, straight after the first firing frame. A burst adds two
        // more flashes without further codes, so it shows three flashes but signals a single fire
        // event.
        auto gun = [&](const std::string& name, bool burst) {
            SequenceBuilder s = build();
            s.delay(burst ? 70 : 90).show(p.aim).cue(-44).show(p.fire).fire().show(p.aim);
            if (burst)
                s.show(p.fire).show(p.aim).show(p.fire).show(p.aim);
            s.addTo(sprite, name);
        };
        auto melee = [&](const std::string& name) {
            build().delay(100).show(p.swingBack).cue(-44).show(p.swingFore).fire().show(p.rest).addTo(sprite, name);
        };
        gun(attack, false);
        gun(attack + "Single", false);
        gun(attack + "Burst", true);
        for (const char* animation : meleeAnimations)
            melee(attack + animation);
        for (const char* animation : unarmedAnimations)
            melee(attack + animation);
        for (const char* item : gunItems) {
            // The plain attack of each gun is a single shot, except for "Minigun", which fires a
            // burst. The Single and Burst forms are added for all the guns in either case.
            gun(attack + item, std::string(item) == "Minigun");
            gun(attack + item + "Single", false);
            gun(attack + item + "Burst", true);
        }
        for (const char* item : meleeItems) {
            melee(attack + item);
            for (const char* animation : meleeAnimations)
                melee(attack + item + animation);
        }
        melee(attack + "Unarmed");
        for (const char* animation : unarmedAnimations)
            melee(attack + "Unarmed" + animation);
        build().delay(80).show(p.fire).show(p.aim).show(p.rest).addTo(sprite, posture + "Recoil");
        // Knocked down, lying, getting up.
        build().delay(110).show(RoleFallBackMid).cue(-44).show(RoleLyingBack).addTo(sprite, posture + "Fallback");
        build()
            .delay(110)
            .show(RoleFallForwardMid)
            .cue(-44)
            .show(RoleLyingForward)
            .addTo(sprite, posture + "Fallforward");
        build().delay(400).show(RoleLyingBack).addTo(sprite, posture + "Fallenback");
        build().delay(400).show(RoleLyingForward).addTo(sprite, posture + "Fallenforward");
        // Plays the fall backwards and ends in the posture's own rest frame, so a figure that fell
        // while crouched rises to a crouch. The Getupforward sequence does the same from lying on
        // the front.
        build().delay(130).show(RoleLyingBack).show(RoleFallBackMid).show(p.rest).addTo(sprite, posture + "Getupback");
        build()
            .delay(130)
            .show(RoleLyingForward)
            .show(RoleFallForwardMid)
            .show(p.rest)
            .addTo(sprite, posture + "Getupforward");
        // A burrowing creature.
        build().delay(150).cue(-44).show(RoleBurrowMid).show(RoleBurrowed).addTo(sprite, posture + "BurrowIn");
        build().delay(1000).show(RoleBurrowed).addTo(sprite, posture + "Burrowed");
        build().delay(150).cue(-44).show(RoleBurrowMid).show(p.rest).addTo(sprite, posture + "BurrowOut");
    }
    // What an entity shows as soon as the sprite is set: standing at rest.
    build().delay(300).show(RoleStand).addTo(sprite, "default");
    // The stance steps, one posture to the next.
    build().delay(120).cue(-44).show(RoleStandCrouchMid).show(RoleCrouch).addTo(sprite, "StandCrouch");
    build().delay(120).cue(-44).show(RoleStandCrouchMid).show(RoleStand).addTo(sprite, "CrouchStand");
    build().delay(120).cue(-44).show(RoleCrouchProneMid).show(RoleProne).addTo(sprite, "CrouchProne");
    build().delay(120).cue(-44).show(RoleCrouchProneMid).show(RoleCrouch).addTo(sprite, "ProneCrouch");
    // On a ladder.
    build().delay(140).show(RoleClimbA, 0.08f).show(RoleClimbB, 0.08f).loop().addTo(sprite, "StandClimbup");
    // The two ladder frames in the opposite order from climbing up. The step values stay positive,
    // so the sequence itself holds no sign of the direction.
    build().delay(140).show(RoleClimbB, 0.08f).show(RoleClimbA, 0.08f).loop().addTo(sprite, "StandClimbdown");
    build().delay(300).show(RoleClimbA).addTo(sprite, "StandClimb");
    // Dying: the plain fall and one sequence per death kind.
    build().delay(130).cue(-44).show(RoleFallBackMid).show(RoleLyingBack).addTo(sprite, "Death");
    const std::pair<const char*, Role> deaths[] = {
        {"Explode", RoleDeathExplode}, {"Electrify", RoleDeathElectrify}, {"Fire", RoleDeathFire},
        {"Melt", RoleDeathMelt},       {"Cutinhalf", RoleDeathCutinhalf}, {"Riddled", RoleDeathRiddled},
        {"Bighole", RoleDeathBighole},
    };
    for (const auto& [kind, role] : deaths) {
        // The table and the 1 belong together: frame numbers from deathFrameOf count in the second
        // animation and would pick unrelated poses in the first. For "Melt" the entries are -3,
        // 130, -44, 0, 4, where 0 is the collapse and 4 the puddle.
        SequenceBuilder death(deathFrameOf, 1);
        death.delay(130).cue(-44);
        // An exploding body skips the collapse and shows its pieces at once. The frame is given
        // twice, so that the sequence has as many entries as the other kinds.
        if (role == RoleDeathExplode)
            death.show(role).show(role);
        else
            death.show(RoleFallBackMid).show(role);
        death.addTo(sprite, std::string("Death") + kind);
    }
}

// ---- The files

// Cloth and gear colours of a file, by the first word of its name that the table knows.
struct Livery {
    // Compared with the start of the file name without its extension. The comparison respects
    // case, and the two colours are plain 0xRRGGBB values at full shade.
    const char* word;
    uint32_t cloth;
    uint32_t gear;
};

// The order counts, because the first word that fits wins. "SallowkinArmour" stands above
// "Sallowkin" and "HornmawBaby" above "Hornmaw" for that reason; below them they would not be
// reached. Put a new longer word above any shorter word it begins with.
const Livery liveries[] = {
    {"SallowkinArmour", 0x5a6e46, 0x8c823c},
    {"HulkerArmour", 0x64643c, 0x965a28},
    {"Leather", 0x78502d, 0x5a3c23},
    {"Metal", 0x9696a0, 0x5a5a64},
    {"Raider", 0x963228, 0x463c32},
    {"Tholvane", 0x6e3c96, 0x3c2850},
    {"Environmental", 0xd2be3c, 0x3c3c3c},
    {"Power", 0x505f78, 0xa0aabe},
    {"Tribal", 0xaa8c5a, 0x645032},
    {"Sallowkin", 0x788c64, 0x64503c},
    {"Hulker", 0x6e823c, 0x50462d},
    {"KYVClerk", 0x465a8c, 0xc8aa3c},
    {"KYVChief", 0x283c6e, 0xdcbe46},
    {"Citizen", 0x5078aa, 0x5a4632},
    {"Deephold", 0x3c8c8c, 0x464646},
    {"Kadlet", 0x96785a, 0x5a4632},
    {"Dummy", 0xb4aa8c, 0x8c8264},
    {"TwoHeadedYakhorn", 0x8c6e50, 0xdcd2b4},
    {"YakhornTippable", 0x8c6e50, 0xdcd2b4},
    {"HornmawBaby", 0x8c7864, 0xe6dcc8},
    {"Hornmaw", 0x786450, 0xe6dcc8},
    {"Wasp", 0xc8b428, 0x282828},
    {"Wolf", 0x6e6e6e, 0xdcdcdc},
    {"LHM", 0xa08264, 0x503c28},
    {"YHM", 0x8c6446, 0x503c28},
    {"HulkerDog", 0x826440, 0xdcdcdc},
    {"GlowTail", 0x78c878, 0xc8ff78},
    {"GiantRat", 0x645046, 0xe6b4b4},
    {"HulkerLizard", 0x5a7846, 0xc8c8a0},
    {"Humanoid", 0x8c96a0, 0x606a78},
    {"Pacification", 0x3c5064, 0x8c96a0},
    {"LoadLifter", 0xc8a028, 0x646464},
    {"SmallHover", 0x5078a0, 0xa0a8b4},
    {"MTT", 0x5a6446, 0x787e6e},
    {"Behemoth", 0x464650, 0x8c8c96},
    {"Security", 0x283c78, 0xa0a8b4},
    {"Scurry", 0x786e5a, 0xa0a096},
};

Livery liveryOf(const std::string& stem)
{
    for (const Livery& livery : liveries)
        if (stem.rfind(livery.word, 0) == 0)
            return livery;
    // A name that fits no word gets grey cloth and darker grey gear, so the file is still written.
    return Livery{"", 0x808080, 0x505050};
}

// The palette of a file: the keys turned into its livery; a female figure's cloth is lighter, a sexless one's greyer.
std::vector<Color32> paletteFor(const std::vector<Color32>& keys, const std::string& stem)
{
    const Livery livery = liveryOf(stem);
    auto channels = [](uint32_t rgb) {
        return std::array<float, 3>{static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
                                    static_cast<float>(rgb & 0xff)};
    };
    std::array<float, 3> cloth = channels(livery.cloth);
    const std::array<float, 3> gear = channels(livery.gear);
    // Moves each cloth channel a fifth of the way to white: a channel of 80 becomes 80 + 175 x 0.2
    // = 115. The gear keeps its colour here and in the next step.
    if (stem.find("Female") != std::string::npos)
        for (float& c : cloth)
            c = c + (255.0f - c) * 0.2f;
    // Moves each cloth channel halfway to the mean of the three, which halves the strength of the
    // colour while the overall brightness stays as it was.
    if (stem.find("Thing") != std::string::npos) {
        const float grey = (cloth[0] + cloth[1] + cloth[2]) / 3.0f;
        for (float& c : cloth)
            c = (c + grey) * 0.5f;
    }
    std::vector<Color32> out;
    out.reserve(keys.size());
    for (Color32 key : keys) {
        const float r = static_cast<float>(key.r), g = static_cast<float>(key.g), b = static_cast<float>(key.b);
        const std::array<float, 3>* colour = nullptr;
        float shade = 0.0f;
        // The margin of 40 separates keys from the painted colours, and the shade is read back
        // from the strong channel. A key of 40, 160, 40 has shade 0.8 and turns the cloth
        // 0x78502d, which is 120, 80, 45, into 96, 64, 36.
        if (g > r + 40.0f && g > b + 40.0f) {
            colour = &cloth;
            shade = g / 200.0f;
        } else if (b > r + 40.0f && b > g + 40.0f) {
            colour = &gear;
            shade = b / 200.0f;
        }
        if (colour == nullptr) {
            // Colours that are no key go through unchanged, but they must still be added. The
            // pictures refer to palette entries by position, so the result needs the same length
            // and order as the input.
            out.push_back(key);
            continue;
        }
        // Clamped because the shade can go above 1: a key channel of 255 gives 1.275, which would
        // push a bright livery channel beyond what a byte holds.
        auto level = [shade](float c) { return static_cast<uint8_t>(std::clamp(c * shade, 0.0f, 255.0f)); };
        Color32 mapped = key;
        mapped.r = level((*colour)[0]);
        mapped.g = level((*colour)[1]);
        mapped.b = level((*colour)[2]);
        out.push_back(mapped);
    }
    return out;
}

bool writeSpriteFile(const fs::path& path, Sprite& sprite)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    // Both checks are needed: the sprite may report a failure itself, and the stream may have
    // failed on the way. Errors from making the folder are dropped, because the file then cannot
    // be created and that is reported.
    return sprite.write(out) && !out.failed();
}

// Every race word the naming rules know, every gender and every armour type.
const char* const raceWords[] = {"KYV",
                                 "Raider",
                                 "Tholvane",
                                 "Tribal",
                                 "Sallowkin",
                                 "Hulker",
                                 "TribalLarge",
                                 "RaiderLarge",
                                 "RaiderHuge",
                                 "TholvaneHuge",
                                 "KYVClerk",
                                 "KYVChief",
                                 "CitizenAlpha",
                                 "Kadlet",
                                 "Dummy",
                                 "CitizenThin",
                                 "CitizenMedium",
                                 "DeepholdZero",
                                 "Hornmaw",
                                 "HornmawBaby",
                                 "Wasp",
                                 "Wolf",
                                 "YHMSmall",
                                 "YHMLarge",
                                 "Dog",
                                 "Glowtail",
                                 "Rat",
                                 "Yakhorn",
                                 "Komodo",
                                 "RobotHumanoid",
                                 "RobotPacification",
                                 "RobotLifter",
                                 "RobotHover",
                                 "RobotTank",
                                 "RobotBehemoth",
                                 "RobotSecurity",
                                 "RobotScurry"};
// Together with the race and armour words these make 37 x 3 x 10 = 1110 combinations to try. Many
// may lead to the same file or to none, which characterFiles sorts out.
const char* const genderWords[] = {"Male", "Female", "Thing"};
const char* const armourWords[] = {"",       "Leather",  "Metal",     "Environmental", "Power",
                                   "Raider", "Tholvane", "Sallowkin", "Hulker",        "Yakhorn"};

// A sprite file to write: its path, the race that first names it (which decides its size) and its body.
struct CharacterFile {
    std::string path;
    std::string race;
    Body body;
};

// Asks the game's own naming function for each combination, so the files written follow the names
// the game looks for. The order of the race words matters, as the first race to name a path is the
// one kept with it.
std::vector<CharacterFile> characterFiles()
{
    std::vector<CharacterFile> files;
    auto add = [&files](const std::string& path, const std::string& race) {
        // A path already listed is left as it is, so later races do not change its size class. A
        // file is thereby written once, however many combinations share it.
        for (const CharacterFile& f : files)
            if (f.path == path)
                return;
        // The folder decides the body. Humanoid.spr is the exception in the robots folder: it is
        // drawn as a person and so gets the person's frames, eight directions and collision box.
        Body body = Body::Person;
        if (path.rfind("sprites/critters/", 0) == 0)
            body = Body::Critter;
        else if (path.rfind("sprites/robots/", 0) == 0 && path != "sprites/robots/Humanoid.spr")
            body = Body::Robot;
        files.push_back(CharacterFile{path, race, body});
    };
    for (const char* race : raceWords)
        for (const char* gender : genderWords)
            for (const char* armour : armourWords) {
                const std::string path =
                    kyv::characterSpriteName(WideString(gender), WideString(race), WideString(armour)).toUtf8();
                if (!path.empty())
                    add(path, race);
            }
    // The yakhorn that can be tipped over is asked for by its own name.
    add("sprites/critters/YakhornTippable.spr", "Yakhorn");
    // The gun turrets have no sprite by the naming rules: their entity files name this one.
    add("sprites/robots/GunTurret.spr", "GunTurret01");
    return files;
}

// The collision box of a file, in map units, by body and size class.
std::array<uint8_t, 3> boxOf(const CharacterFile& file)
{
    // The size class comes from the race and not from the file name, and it matters for critters
    // and robots alone; a person gets the same box whatever the class. A class other than small or
    // large takes the middle box.
    const std::string size = kyv::spriteSizeClass(WideString(file.race.c_str())).toUtf8();
    switch (file.body) {
    case Body::Person:
        return {6, 14, 6};
    default:
        if (size == "small")
            return {5, 5, 5};
        if (size == "large")
            return {10, 12, 10};
        return {7, 8, 7};
    }
}

// The blood pools: three stains that spread over eight frames, painted white so the tint colours them.
int writeBloodPools(const fs::path& stage, const fs::path& scratch)
{
    // Frames are numbered by kind and then by growth. Frame 13 is kind 13 / 8 = 1 with growth (5 +
    // 1) / 8 = 0.75, the sixth frame of the second pool.
    constexpr int32_t poolFrames = 8;
    RefPtr<SpriteAnimation> pools = importFrames(scratch, "BloodPools", poolFrames * 3, 1, [](int32_t f, int32_t) {
        Canvas canvas(48, 28);
        const int32_t kind = f / poolFrames;
        const float growth = static_cast<float>(f % poolFrames + 1) / static_cast<float>(poolFrames);
        // The kinds have three, four and five lobes. The centres move outwards as the pool grows,
        // and half as far vertically as sideways, so that the stain lies flat on the isometric
        // floor.
        for (int32_t lobe = 0; lobe < 3 + kind; ++lobe) {
            const float a = static_cast<float>(lobe) * 2.1f + static_cast<float>(kind);
            const float cx = 24.0f + std::cos(a) * 7.0f * growth;
            const float cy = 14.0f + std::sin(a) * 3.5f * growth;
            canvas.disc(cx, cy, (4.0f + static_cast<float>(lobe % 3)) * growth + 1.0f, hex(0xf0f0f0, 230));
        }
        return canvas;
    });
    if (!pools)
        return fail("cannot import the blood pools");
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("sprites/impactfx/BloodPools.spr"));
    sprite->setBoundingBox({8, 1, 8});
    sprite->setFootPosition(Point{24, 14});
    sprite->addAnimation(pools.get());
    // Maps each number to itself, so the builder, which expects roles, can be given plain frame
    // numbers cast to Role. With 40 entries it covers the 24 frames. It is declared before the
    // builders because they hold a reference to it.
    const std::vector<int32_t> identity = [] {
        std::vector<int32_t> frames;
        for (int32_t i = 0; i < RoleCount; ++i)
            frames.push_back(i);
        return frames;
    }();
    for (int32_t kind = 0; kind < 3; ++kind) {
        SequenceBuilder s(identity);
        s.delay(200);
        for (int32_t f = 0; f < poolFrames; ++f)
            s.show(static_cast<Role>(kind * poolFrames + f));
        s.addTo(*sprite, "Pool" + std::to_string(kind + 1));
    }
    // The sequence a new entity of the sprite starts with, before the pool picks its own: the first pool's.
    SequenceBuilder first(identity);
    first.delay(200);
    for (int32_t f = 0; f < poolFrames; ++f)
        first.show(static_cast<Role>(f));
    first.addTo(*sprite, "default");
    if (!writeSpriteFile(stage / "impactfx/BloodPools.spr", *sprite))
        return fail("cannot write sprites/impactfx/BloodPools.spr");
    return 0;
}

} // namespace

// Returns 0 on success and stops at the first failure. The scratch folder is removed at the very
// end, so after a failure the painted frames are still there to look at.
int generateCharacterSprites(const GeneratorContext& context)
{
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/character-frames";

    // Must stay alive until the last file is written, since the imported entries keep pointers
    // into this array.
    const BodyPlan plans[] = {
        // People in eight directions; critters and robots in four.
        {Body::Person, "person", 64, 56, 32, 46, 1.0f, figureRotations, personRoles()},
        {Body::Critter, "critter", 64, 48, 32, 36, 1.0f, 4, beastRoles},
        {Body::Robot, "robot", 64, 48, 32, 36, 1.0f, 4, beastRoles},
    };
    struct Imported {
        RefPtr<SpriteAnimation> animation; // the main animation
        RefPtr<SpriteAnimation> deaths;    // the death kinds, one direction
        std::vector<int32_t> frameOf;      // per role, the frame of the main animation that shows it
        std::vector<int32_t> deathFrameOf; // per role, the frame of the death animation (0 when none)
        const BodyPlan* plan = nullptr;
    };
    std::map<Body, Imported> imported;
    for (const BodyPlan& plan : plans) {
        RefPtr<SpriteAnimation> animation =
            importFrames(scratch, plan.name, static_cast<int32_t>(plan.roles.size()), plan.rotations,
                         [&plan](int32_t frame, int32_t rotation) {
                             return paintFrame(plan, plan.roles[static_cast<size_t>(frame)], rotation);
                         });
        if (!animation)
            return fail(std::string("cannot import the character figure ") + plan.name);
        // The deaths are painted at the fixed rotation 1 and imported as a single direction: eight
        // pictures per body where a full set for the person would take 64.
        RefPtr<SpriteAnimation> deaths = importFrames(
            scratch, std::string(plan.name) + "deaths", static_cast<int32_t>(deathRoles.size()), 1,
            [&plan](int32_t frame, int32_t) { return paintFrame(plan, deathRoles[static_cast<size_t>(frame)], 1); });
        if (!deaths)
            return fail(std::string("cannot import the deaths of the character figure ") + plan.name);
        Imported entry;
        entry.animation = animation;
        entry.deaths = deaths;
        for (int32_t role = 0; role < RoleCount; ++role) {
            const auto at = std::find(deathRoles.begin(), deathRoles.end(), static_cast<Role>(role));
            // A role that has no death frame maps to 0, which is the collapse. The death sequences
            // ask for roles from deathRoles alone, so they do not meet this fallback.
            entry.deathFrameOf.push_back(at == deathRoles.end() ? 0 : static_cast<int32_t>(at - deathRoles.begin()));
        }
        entry.plan = &plan;
        for (int32_t role = 0; role < RoleCount; ++role) {
            Role shown = static_cast<Role>(role);
            for (int32_t step = 0;
                 step < 3 && std::find(plan.roles.begin(), plan.roles.end(), shown) == plan.roles.end(); ++step)
                shown = standIn(shown);
            const auto at = std::find(plan.roles.begin(), plan.roles.end(), shown);
            entry.frameOf.push_back(at == plan.roles.end() ? 0 : static_cast<int32_t>(at - plan.roles.begin()));
        }
        imported[plan.body] = entry;
    }

    for (const CharacterFile& file : characterFiles()) {
        const Imported& figure = imported[file.body];
        Palette& palette = figure.animation->palette(0);
        Palette& deathPalette = figure.deaths->palette(0);
        // Copies, not references, because the palettes are about to be overwritten. They belong to
        // animations shared by all the files of the body.
        const std::vector<Color32> keys = palette.colors();
        const std::vector<Color32> deathKeys = deathPalette.colors();
        const std::string stem = fs::path(file.path).stem().string();
        palette.setColors(paletteFor(keys, stem));
        deathPalette.setColors(paletteFor(deathKeys, stem));
        RefPtr<Sprite> sprite = makeRef<Sprite>(WideString(file.path.c_str()));
        sprite->setBoundingBox(boxOf(file));
        sprite->setFootPosition(Point{figure.plan->footX, figure.plan->footY});
        // The order fixes the numbers the sequences use: the main animation becomes 0 and the
        // deaths 1. It has to match the 1 given to the death builders in addCharacterSequences.
        sprite->addAnimation(figure.animation.get());
        sprite->addAnimation(figure.deaths.get());
        addCharacterSequences(*sprite, figure.frameOf, figure.deathFrameOf);
        const bool written = writeSpriteFile(stage / file.path, *sprite);
        // The keys go back after writing, as the sprite uses the shared palettes while it is
        // written, and before the failure check, so they are restored on both paths. Without this
        // the next file would find livery colours in place of keys and could not be recoloured
        // properly.
        palette.setColors(keys);
        deathPalette.setColors(deathKeys);
        if (!written)
            return fail("cannot write " + file.path);
    }
    // The character paths already begin with "sprites/", while the blood pools add just their own
    // folder, so they are given the sprites folder inside the stage.
    if (int result = writeBloodPools(stage / "sprites", scratch); result != 0)
        return result;
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
