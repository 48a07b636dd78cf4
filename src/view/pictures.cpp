#include "view/pictures.h"

#include "platform/files.h"
#include "world/catalogue.h"

namespace pf {

std::vector<std::string> LoadCatalogue(const std::string& dir, Pictures* pictures) {
  std::vector<std::string> missing;
  for (int i = 0; i < kPicCount; ++i) {
    const std::string path = JoinPath(JoinPath(dir, "gfx"), PicFileName(static_cast<Pic>(i)));
    auto picture = LoadPicture(path);
    if (!picture) missing.push_back(path);
    pictures->gfx[i] = std::move(picture);
  }
  return missing;
}

void FlattenOnBlack(Picture& p) {
  for (uint32_t& px : p.pixels) px = (px >> 24) >= 128 ? px | 0xFF000000u : 0xFF000000u;
  p.solid = true;
}

FolderPictures LoadFolderPictures(const std::string& userstuffDir) {
  FolderPictures out;
  const std::string boardPath = JoinPath(userstuffDir, "baseboard.png");
  out.board = LoadPicture(boardPath);
  if (out.board) FlattenOnBlack(*out.board);
  else out.missing.push_back(boardPath);
  for (int code : CounterCodes()) {
    const std::string path = JoinPath(userstuffDir, "chit" + std::to_string(code) + ".png");
    out.counters[code] = LoadPicture(path);
    if (!out.counters[code]) out.missing.push_back(path);
  }
  return out;
}

}  // namespace pf
