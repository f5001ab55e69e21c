#pragma once
// The status words of the single selected actor that the in-game main window
// shows as icons: the conditions (poisoned, blind, crippled ...) and the
// notices (level up, sneaking, objective complete), each the stem of the
// text keys "name_" + word and "desc_" + word. The tests are asked once into
// a plain record; the words and the icons' places follow from it.
#include <cstdint>
#include <vector>

#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;
class World;

class StatusWords {
public:
    // The answers of the actor's tests, in the order of the words.
    struct Flags {
        uint8_t poisoned = 0;
        uint8_t radiated = 0;
        uint8_t unconscious = 0;
        uint8_t blind = 0;
        uint8_t immobile = 0;
        uint8_t concussed = 0;
        uint8_t stunned = 0;
        uint8_t encumbered = 0;
        uint8_t winded = 0;
        uint8_t crippled = 0;
        uint8_t addicted = 0;
        uint8_t overdosed = 0;
        uint8_t withdrawal = 0;
        uint8_t bandaged = 0;
        uint8_t levelUp = 0;
        uint8_t sneaking = 0;
        uint8_t objectiveComplete = 0;
        // Each limb on its own, for the character screen's review.
        uint8_t crippledRightArm = 0;
        uint8_t crippledLeftArm = 0;
        uint8_t crippledRightLeg = 0;
        uint8_t crippledLeftLeg = 0;
    };
    using Words = std::vector<halcyx::WideString>;

    // Asks the actor's tests and the world's objectives-changed flag.
    static Flags ask(Entity& actor, const World& world);
    // The condition words that hold, in table order (an unconscious actor is not also immobile).
    static Words conditions(const Flags& flags);
    // The character screen's condition words that hold, in its order (each crippled limb named).
    static Words reviewConditions(const Flags& flags);
    // The notice words that hold, in table order.
    static Words notices(const Flags& flags);
    // True when both lists hold the same words in the same order.
    static bool same(const Words& a, const Words& b);
    // The top-left corners of count icons of a size, from the start, wrapping
    // before the window's width: rows advance by rowStep (the icon height
    // downwards, minus it upwards) and a new row starts at x 0.
    static std::vector<halcyx::Point> place(size_t count, const halcyx::Point& start, const halcyx::Point& size,
                                            int32_t windowWidth, int32_t rowStep);
};

} // namespace kyv
