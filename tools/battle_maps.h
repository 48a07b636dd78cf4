#pragma once
// The stand-in battles of the 27 scenario folders: a map drawn from a seed, the
// invisible terrain codes that match it, and two small forces facing each other.
#include <string>

#include "platform/picture.h"
#include "world/world.h"

namespace pf {

constexpr int kBoardPictureWidth = 800;
constexpr int kBoardPictureHeight = kBoardBottom + 1;

// The scenario's name as the menu and its description show it ("Hollin Bridge").
std::string ScenarioTitle(int index);

// Builds scenario `index` (1..9, 11..19, 21..29): clears the ten current layers of *w and
// fills them with its starting position, HQ values and names; draws its board picture and
// the description panel the menu shows. The same index always gives the same result.
void BuildScenario(int index, World* w, Picture* board, Picture* info);

// The board picture of scenario `index` alone.
Picture ScenarioBoard(int index);

// A quiet board for the user folder, where the player builds battles in the editor:
// fields and hedges, nothing the rules would read.
Picture UserFolderBoard();

}  // namespace pf
