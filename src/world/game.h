#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/platform.h"
#include "world/notice.h"
#include "world/pictures.h"
#include "world/scenario_file.h"
#include "world/world.h"

namespace pf {

// Everything one running game owns: the world, the platform it draws on, its program
// folder and pictures. Every game procedure takes it; there are no hidden globals.
struct Game {
  Game(Platform& p, std::string programDir) : platform(p), dir(std::move(programDir)) {}

  std::string Path(const std::string& relative) const;

  Platform& platform;
  std::string dir;
  std::unique_ptr<World> worldStore = std::make_unique<World>();
  World& world = *worldStore;
  Pictures pictures;
  Notice notice;
  // Reused decoding space, so a load never touches the world until the whole file is good.
  std::unique_ptr<ScenarioData> loadBuffer;
  bool catalogueLoaded = false;
  std::set<std::string> reportedMissing;  // files already named on stderr
  // Board passes visit every cell one by one: the reference the fast scans are checked
  // and measured against.
  bool plainScans = false;
  bool menuPicturesLoaded = false;  // nfo.png and info.png are shown only once menu.txt has opened
};

// Draws the game's own pointer picture at the pointer and presents the frame.
void EndFrame(Game& g);

}  // namespace pf
