#include "world/catalogue.h"

namespace pf {

const std::vector<std::string>& CatalogueNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"pointer", "title1", "title2", "vp",      "eyey",    "qindy",    "qindy2",
                                  "qindy3",  "qindy0", "sp",     "nfo",     "tem",     "tem2b",    "tem3b",
                                  "tem5b",   "tem82",  "buttons", "exitoff", "lid",     "lid2",     "numbox",
                                  "okgo",    "okno",   "blank",  "redblank", "xbones",  "attack",   "swords",
                                  "ai",      "tick",   "cross",  "back",    "backn",   "saved",    "saved2",
                                  "loaded",  "loaded2", "arrow", "endturn", "endturn2"};
    for (int i = 1; i <= 5; ++i) n.push_back("m" + std::to_string(i));
    for (int i = 201; i <= 205; ++i) n.push_back("tem" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) n.push_back("tem" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) n.push_back("numb" + std::to_string(i));
    for (const char* face : {"one", "two", "three", "four", "five", "six"}) {
      n.push_back(face);
      n.push_back(std::string("red") + face);
    }
    for (std::string& s : n) s += ".png";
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
  if (!IsScenarioFolderIndex(index)) return "";
  static const char* const kSeries[] = {"modules/module", "modules/moduleb", "modules/modulec"};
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
