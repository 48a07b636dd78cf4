#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf {

// The game in a web page: the 800x600 canvas of the page shows the game's canvas, scaled
// by the largest whole factor that fits the page (smoothed down only in a page smaller
// than the picture), with input from the page's keyboard, mouse and wheel. Every wait
// (the frame's pacing, the animation pause, waiting for input) hands the page back to the
// browser, so the game's own frame loops run as they do on the desktop.
class WebPlatform : public Platform {
 public:
  // The folder the game runs in, inside the page's file system.
  static constexpr const char* kProgramFolder = "/game/";
  // The program folder laid out at build time and loaded with the page.
  static constexpr const char* kPackedFolder = "/pack";

  // Makes the program folder from the packed one, its saves kept in the browser's storage
  // (modules/ and userstuff/), and returns a message for the player when that storage
  // cannot be used (the game then plays, but saves last only until the page closes).
  static std::string OpenProgramFolder();

  void OpenScreen(bool windowed) override;
  void CloseScreen() override {}
  void SwitchScreenMode(bool windowed) override;
  void HidePointer() override;
  void ShowFrame() override;
  void PumpInput() override;
  void StepDelay(const DelayCounts& counts) override;
  void SetTitle(std::string_view title) override;
  std::string KeepWrittenFiles() override;
  void ComputerTurn(bool playing) override;
  bool HasProgramToLeave() const override { return false; }

  // Shows a line under the picture (the game has ended, the storage failed).
  static void ShowPageMessage(const std::string& text);

 private:
  void Present();
  void TakeEvents();
  // Hands the page to the browser for about `ms` milliseconds.
  void Yield(double ms);

  std::vector<uint32_t> rgba_;  // the canvas in the page's byte order
  double nextFrameAt_ = 0;      // in milliseconds of the page's clock
  double composeFrom_ = 0;      // when the game began composing the frame being shown
};

}  // namespace pf
