#pragma once
// kyvdemo character --png creation.png --review-png review.png --data <data-folder>:
// the character screen headless, once creating a new character and once
// reviewing a made one with a perk and experience, each written as a PNG.
int runCharacterDemo(int argc, char** argv);
// kyvdemo squads --png select.png --equip-png equip.png --data <data-folder>:
// the network game's squad selection with two stock characters taken, and
// its equipment screen with the catalogue, each written as a PNG and checked
// at points.
int runSquadsDemo(int argc, char** argv);
