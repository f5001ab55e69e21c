#pragma once
// kyvdemo character --png creation.png --review-png review.png --data <data-folder>:
// the character screen headless, once creating a new character and once
// reviewing a made one with a perk and experience, each written as a PNG.
int runCharacterDemo(int argc, char** argv);
