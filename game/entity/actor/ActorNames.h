/*
 * Gives the actor code one shared set of constant strings, so that callers pass and compare these
 * objects instead of repeating the text. The order queue hands the posture names to
 * trySetPosture() and setPosture(), and the action point code compares them with the current
 * posture to price a change. The lines here are declarations. Because the strings are constructed
 * during start-up, a static initialiser in another source file must not read them: its order
 * against theirs is not fixed.
 */
#pragma once
// The names the actor code compares animation, posture, sprite-part, death
// and material names against, by value. Built at program start in this
// order and released at exit.
#include "halcyx/string/WideString.h"

namespace kyv::actorname {

extern const halcyx::WideString Attack;
extern const halcyx::WideString KYV; // the default race type
extern const halcyx::WideString Bighole;
extern const halcyx::WideString Breathe;
extern const halcyx::WideString Burrowed;
extern const halcyx::WideString BurrowIn;
extern const halcyx::WideString BurrowOut;
extern const halcyx::WideString Burst;
extern const halcyx::WideString Climb;
extern const halcyx::WideString Climbdown;
extern const halcyx::WideString Climbup;
extern const halcyx::WideString Crouch;
extern const halcyx::WideString Cutinhalf;
// Counted as a posture by namesAPosture(), so canAfford() prices it like a stance change;
// stanceNumberOf() gives it 2, the same as Prone.
extern const halcyx::WideString Death;
extern const halcyx::WideString Dodge;
extern const halcyx::WideString DodgeOne;
extern const halcyx::WideString DodgeTwo;
extern const halcyx::WideString Dog;
extern const halcyx::WideString Dummy;
extern const halcyx::WideString Electrify;
extern const halcyx::WideString Explode;
extern const halcyx::WideString Fallback;
extern const halcyx::WideString Fallenback;
extern const halcyx::WideString Fallenforward;
extern const halcyx::WideString Fallforward;
extern const halcyx::WideString Fidget;
extern const halcyx::WideString Fire;
extern const halcyx::WideString Getupback;
extern const halcyx::WideString Getupforward;
extern const halcyx::WideString Hand2Hand;
extern const halcyx::WideString Heavy;
extern const halcyx::WideString Hit;
extern const halcyx::WideString Human;
extern const halcyx::WideString Humanoid;
extern const halcyx::WideString Light;
// The posture that beginUse() and useSkillOn() set for their animation, once the target and the
// item or tool are stored.
extern const halcyx::WideString Magic;
extern const halcyx::WideString Magichigh;
extern const halcyx::WideString Magiclow;
extern const halcyx::WideString Melee;
extern const halcyx::WideString Melt;
// talkTo() treats a click speech with this value like an empty one.
extern const halcyx::WideString None;
extern const halcyx::WideString Normal;
extern const halcyx::WideString Pickup;
extern const halcyx::WideString Prone;
extern const halcyx::WideString Recoil;
extern const halcyx::WideString Riddled;
extern const halcyx::WideString Run;
extern const halcyx::WideString Stand;
extern const halcyx::WideString Throw;
extern const halcyx::WideString Thrown;
extern const halcyx::WideString Walk;
extern const halcyx::WideString Kills;
extern const halcyx::WideString Armed;
extern const halcyx::WideString Arming;
extern const halcyx::WideString Unarmed;
extern const halcyx::WideString Unarming;
extern const halcyx::WideString UniqueOther;
// Armour material parts of sound names.
extern const halcyx::WideString Flesh;
extern const halcyx::WideString Leath;
extern const halcyx::WideString Metal;
extern const halcyx::WideString Pow;

} // namespace kyv::actorname
