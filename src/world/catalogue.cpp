/*
 * Maps picture ids to file names, scenario indexes to folders, and lists the valid scenario
 * indexes and counter codes. Each list is built once, on its first call, into a function-local
 * static and returned by reference.
 */
#include "world/catalogue.h"

#include "world/picture_ids.h"

namespace pf {

const std::vector<std::string>& CatalogueNames() {
  // The lambda runs only on the first call, and every later call returns the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int i = 0; i < kPicCount; ++i) n.push_back(PicFileName(static_cast<Pic>(i)));
    return n;
  }();
  return names;
}

bool IsScenarioFolderIndex(int index) {
  return (index >= 1 && index <= 9) || (index >= 11 && index <= 19) || (index >= 21 && index <= 29) ||
         index == kUserFolderIndex;
}

std::string ScenarioFolder(int index) {
  if (index == kUserFolderIndex) return ".";
  // Indexes 10 and 20 are refused here, so the series lookup below never sees a units digit of 0.
  if (!IsScenarioFolderIndex(index)) return "";
  static const char* const kSeries[] = {"modules/module", "modules/moduleb", "modules/modulec"};
  // The tens digit picks the series and the units digit is appended: 14 gives "modules/moduleb"
  // plus "4", and 3 gives "modules/module3".
  return kSeries[index / 10] + std::to_string(index % 10);
}

const std::vector<int>& ScenarioIndexes() {
  static const std::vector<int> indexes = [] {
    std::vector<int> v;
    for (int c = 0; c < 3; ++c)
      for (int k = 1; k <= 9; ++k) v.push_back(10 * c + k);
    return v;
  }();
  return indexes;
}

const std::vector<int>& CounterCodes() {
  static const std::vector<int> codes = [] {
    std::vector<int> v;
    for (int c = 1; c <= 15; ++c) v.push_back(c);
    for (int c = 101; c <= 115; ++c) v.push_back(c);
    return v;
  }();
  return codes;
}

}  // namespace pf
