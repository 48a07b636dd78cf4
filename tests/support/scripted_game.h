#pragma once
#include <memory>
#include <string>

#include "platform/headless_platform.h"
#include "shell/game.h"

namespace pf::test {

// A picture of one colour, made in code.
inline std::unique_ptr<Picture> Solid(int width, int height, uint32_t argb) {
  auto p = std::make_unique<Picture>();
  p->width = width;
  p->height = height;
  p->pixels.assign(width * height, argb);
  return p;
}

// A game on the headless platform whose keyboard and mouse follow a script (the replay
// script language); its frames are the window's own, drawn into the headless canvas with
// whatever pictures the test puts in. Rules that run frames of their own are called on it
// directly.
class ScriptedGame {
 public:
  explicit ScriptedGame(const std::string& script, int64_t frameBudget = 10000)
      : platform_(ParseScript(script, "test script"), "", frameBudget),
        game_(std::make_unique<Game>(platform_, "")) {}

  World& w() { return game_->world; }
  Frames& frames() { return game_->frames; }
  Game& game() { return *game_; }
  HeadlessPlatform& platform() { return platform_; }
  const Canvas& screen() { return platform_.Screen(); }

  // Runs fn; false when the script ran out before it returned.
  template <class Fn>
  bool Run(Fn fn) {
    try {
      fn();
      return true;
    } catch (const ScriptFinished&) {
      return false;
    }
  }

 private:
  HeadlessPlatform platform_;
  std::unique_ptr<Game> game_;
};

}  // namespace pf::test
