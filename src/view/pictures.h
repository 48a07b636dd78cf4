#pragma once
#include <array>
#include <memory>
#include <string>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <vector>

#include "platform/picture.h"
#include "world/picture_ids.h"

namespace pf {

// Every picture the game draws. Missing pictures are null and draw nothing.
struct Pictures {
  std::array<std::unique_ptr<Picture>, kPicCount> gfx;   // the catalogue
  std::unique_ptr<Picture> board;                        // baseboard.png of the chosen folder
  std::array<std::unique_ptr<Picture>, 116> counters;    // by unit code: 1..15, 101..115
  std::array<std::unique_ptr<Picture>, 30> info;         // by scenario index 1..29

  const Picture* Gfx(Pic pic) const { return gfx[static_cast<int>(pic)].get(); }
  void Set(Pic pic, std::unique_ptr<Picture> picture) { gfx[static_cast<int>(pic)] = std::move(picture); }
  // The counter picture of a unit code; null for codes that have none.
  const Picture* Counter(int code) const {
    return code >= 0 && code < static_cast<int>(counters.size()) ? counters[code].get() : nullptr;
  }
  const Picture* Info(int index) const {
    return index >= 0 && index < static_cast<int>(info.size()) ? info[index].get() : nullptr;
  }
};

// Loads the whole catalogue from <dir>/gfx. Returns the names of the files that could
// not be loaded (empty when all were).
std::vector<std::string> LoadCatalogue(const std::string& dir, Pictures* pictures);

// The catalogue decoded on other threads from the moment this is made, so that the
// window can open meanwhile; Take waits for the end of the decoding.
class CatalogueInAdvance {
 public:
  explicit CatalogueInAdvance(std::string dir);
  ~CatalogueInAdvance();
  CatalogueInAdvance(const CatalogueInAdvance&) = delete;
  CatalogueInAdvance& operator=(const CatalogueInAdvance&) = delete;

  const std::string& Dir() const { return dir_; }
  // Moves the decoded catalogue into `pictures`; returns what LoadCatalogue returns.
  std::vector<std::string> Take(Pictures* pictures);

 private:
  std::string dir_;
  Pictures pictures_;
  std::vector<std::string> missing_;
#ifndef __EMSCRIPTEN__
  std::thread decoding_;
#endif
};

// The board is only ever drawn at the corner of a screen cleared to black: its holes are
// made black once, at load, so that each frame copies it row by row.
void FlattenOnBlack(Picture& p);

// The board and counter pictures of one scenario folder, loaded as a set so a battle
// start can swap them in whole.
struct FolderPictures {
  std::unique_ptr<Picture> board;
  std::array<std::unique_ptr<Picture>, 116> counters;
  std::vector<std::string> missing;  // paths that could not be loaded
};
FolderPictures LoadFolderPictures(const std::string& userstuffDir);

}  // namespace pf
