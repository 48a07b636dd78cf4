#pragma once
#include <string>

namespace pf {

struct Game;
struct World;

// Starts the battle of g.world.ScenarioIndex: checks and reads the folder's scenario
// file, loads its pictures and puts the file into the world, then applies the
// battle-start settings. A scenario file that is missing or broken leaves the world as
// it was, shows a notice naming the file and the problem, and returns false.
bool StartBattle(Game& g);

// The battle-start settings, once per battle after the loading.
void BattleStartSettings(World& w);
// Their values alone: counters, totals and working values cleared, dice and lights set,
// without the movement copy and without the two draws.
void BattleStartValues(World& w);

}  // namespace pf
