#pragma once
#include <string>
#include <vector>

namespace pf {

// File names (inside gfx/) of every picture the program folder must supply.
const std::vector<std::string>& CatalogueNames();

// Scenario folders: index 1..9, 11..19, 21..29 and 100 (the user folder).
constexpr int kUserFolderIndex = 100;
bool IsScenarioFolderIndex(int index);
// The folder of a scenario index relative to the program folder ("modules/moduleb4", "." for 100);
// empty for an index that names no folder.
std::string ScenarioFolder(int index);
// The 27 scenario indexes in menu order.
const std::vector<int>& ScenarioIndexes();

// Counter picture names of a folder: chit1..chit15 and chit101..chit115.
const std::vector<int>& CounterCodes();

}  // namespace pf
