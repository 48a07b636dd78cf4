/*
 * Loads the picture catalogue from the gfx folder, plus the folder's board and counter pictures,
 * and reports every path that failed instead of stopping at the first. CatalogueInAdvance starts
 * the catalogue load on a thread when it is built, and Take waits for that load before handing the
 * result over. Under Emscripten the load runs at once instead.
 */
#include "view/pictures.h"

#include <algorithm>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "platform/files.h"
#include "world/catalogue.h"

namespace pf {

std::vector<std::string> LoadCatalogue(const std::string& dir, Pictures* pictures) {
  auto path = [&](int i) { return JoinPath(JoinPath(dir, "gfx"), PicFileName(static_cast<Pic>(i))); };
  auto load = [&](int first, int step) {
    for (int i = first; i < kPicCount; i += step) pictures->gfx[i] = LoadPicture(path(i));
  };
  // Decoding the catalogue is most of the start-up's own work: each core takes a share
  // (the pictures are independent, and each lands in its own place).
#ifdef __EMSCRIPTEN__
  load(0, 1);
#else
  // hardware_concurrency may return 0, so the count is clamped to 1..4. Thread t loads indices t,
  // t + workers and so on. With 3 workers the caller takes 0, 3, 6, helper 1 takes 1, 4, 7 and
  // helper 2 takes 2, 5, 8, so no two threads write the same slot.
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<std::thread> helpers;
  for (int t = 1; t < workers; ++t) helpers.emplace_back(load, t, workers);
  load(0, workers);
  for (std::thread& helper : helpers) helper.join();
#endif
  std::vector<std::string> missing;
  for (int i = 0; i < kPicCount; ++i)
    if (!pictures->gfx[i]) missing.push_back(path(i));
  return missing;
}

CatalogueInAdvance::CatalogueInAdvance(std::string dir) : dir_(std::move(dir)) {
#ifdef __EMSCRIPTEN__
  missing_ = LoadCatalogue(dir_, &pictures_);
#else
  // The thread writes pictures_ and missing_. Take and the destructor both join it before those
  // members are read or destroyed.
  decoding_ = std::thread([this] { missing_ = LoadCatalogue(dir_, &pictures_); });
#endif
}

CatalogueInAdvance::~CatalogueInAdvance() {
#ifndef __EMSCRIPTEN__
  if (decoding_.joinable()) decoding_.join();
#endif
}

std::vector<std::string> CatalogueInAdvance::Take(Pictures* pictures) {
#ifndef __EMSCRIPTEN__
  if (decoding_.joinable()) decoding_.join();
#endif
  pictures->gfx = std::move(pictures_.gfx);
  return std::move(missing_);
}

void FlattenOnBlack(Picture& p) {
  // A pixel with alpha 128 or more keeps its colour and is made opaque; any other pixel becomes
  // opaque black. For example, 0x80112233 becomes 0xFF112233 and 0x7F112233 becomes 0xFF000000.
  // The solid flag lets ComposeBoard skip clearing the rows the board covers.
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
