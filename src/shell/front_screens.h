#pragma once
#include <string>
#include <vector>

namespace pf {

struct Game;

// Where the program goes after a screen ends.
enum class NextScreen { kTitle, kHelp, kMenu, kBattle, kQuit };

// Start-up: loads the picture catalogue, reads the settings, opens the screen and sets
// the start values. Returns false (after naming every missing file on stderr) when the
// program folder lacks pictures the game cannot run without.
bool StartUp(Game& g);

NextScreen TitlePage(Game& g);
NextScreen HelpPage(Game& g);
// Runs the scenario menu until a scenario has been chosen and its battle has started,
// or the player leaves the program.
NextScreen ScenarioMenu(Game& g);

// Reads the ten menu labels: a file of fewer than ten lines repeats its last line,
// an empty file gives empty labels, lines after the tenth are not read.
std::vector<std::string> MenuLabelsFromFile(const std::vector<uint8_t>& bytes);

// The menu entry under a point: 1..9, 11..19, 21..29; 0 for the tenth rectangle of the
// first column; -1 for none.
int MenuEntryAt(int x, int y);

}  // namespace pf
