#pragma once
#include <string>
#include <cstdint>

#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

// The real screen: an SDL2 window (or desktop-sized full screen, letterboxed) showing the
// 800x600 canvas at any window size, with input in logical 800x600 coordinates.
class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  // The folder that holds the program: everything the game reads and writes lies there.
  static std::string ProgramFolder();

  void OpenScreen(bool windowed) override;
  void CloseScreen() override;
  void SwitchScreenMode(bool windowed) override;
  void HidePointer() override;
  void ShowFrame() override;
  void WarpPointer(int x, int y) override;
  void PumpInput() override;
  void StepDelay(const DelayCounts& counts) override;

 private:
  void TakeEvents();
  void PointerFromWindow(int wx, int wy);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint64_t nextFrameAt_ = 0;  // in performance-counter ticks
};

}  // namespace pf
