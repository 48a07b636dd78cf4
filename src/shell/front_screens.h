#pragma once
#include <string>
#include <vector>

namespace pf {

struct Game;

// Where the program goes after a screen ends. kBack: the page before, where Escape cannot
// end the program (a web page).
enum class NextScreen { kTitle, kHelp, kMenu, kBattle, kQuit, kBack };

// Start-up: loads the picture catalogue, reads the settings, opens the screen and sets
// the start values. Returns false, with *problem naming the missing files (also said on
// stderr), when the program folder lacks pictures the game cannot run without.
bool StartUp(Game& g, std::string* problem);

// `cameBack`: entered by Escape from the menu of a web page; the title then stays to be
// read even when it was left by a click before.
NextScreen TitlePage(Game& g, bool cameBack = false);
NextScreen HelpPage(Game& g);
// Runs the scenario menu until a scenario has been chosen and its battle has started,
// or the player leaves the program.
NextScreen ScenarioMenu(Game& g);

// What every entry to the scenario menu does first: the labels, the briefings' pictures and
// the scenarios' names.
void EnterScenarioMenu(Game& g);
// The scenarios' names as the menu shows them, from modules/names.txt.
void ReadScenarioNames(Game& g);
// A scenario's name: "User folder" for the user folder; the folder's name when names.txt
// has none for it.
std::string ScenarioName(const Game& g, int index);

// The menu's keyboard highlight: the arrow keys move it over the 27 entries and, under the
// first column, the user folder; Enter starts what it stands on. Hidden until an arrow key
// is pressed, and again when the pointer moves.
struct MenuCursor {
  int column = 0;  // 0..2
  int row = 0;     // 0..8; 9 in the first column is the user folder
  bool shown = false;
  bool operator==(const MenuCursor&) const = default;
};
// An arrow key on the highlight: a hidden one shows where it stands; a shown one moves a
// step, no further than the edges.
MenuCursor MoveMenuCursor(MenuCursor cursor, int key);
// The ScenarioIndex the highlight stands for: 1..9, 11..19, 21..29 or the user folder's.
int MenuCursorIndex(const MenuCursor& cursor);

// Reads the ten menu labels: a file of fewer than ten lines repeats its last line,
// an empty file gives empty labels, lines after the tenth are not read.
std::vector<std::string> MenuLabelsFromFile(const std::vector<uint8_t>& bytes);

// The menu entry under a point: 1..9, 11..19, 21..29; 0 for the tenth rectangle of the
// first column; -1 for none.
int MenuEntryAt(int x, int y);

}  // namespace pf
