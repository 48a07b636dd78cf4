#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf {

// One line of an input script.
struct ScriptCommand {
  enum Kind { kWait, kKey, kPointer, kDown, kUp, kClick, kWheel, kShot, kRng, kHold, kRelease, kCheck } kind;
  int a = 0, b = 0, c = 0;  // wait: frames; key: code, count; pointer: x, y; down/up: button;
                            // click: button, x, y; wheel: steps; rng: generator state;
                            // hold/release: key code
  std::string name;         // shot: file name without .png; check: its name
  int line = 0;
};

// Parses a script; on a bad line throws std::runtime_error naming the line and the problem.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& fileName);

// Thrown out of ShowFrame or PumpInput when the script has run out: the run is over.
struct ScriptFinished {};
// Thrown when a run shows more frames than its budget allows (a game stuck in a loop).
struct FrameBudgetExceeded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The platform with no window: input comes from a script, frames are counted and never
// paced, and the frames the script marks are written as PNG screenshots.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(std::vector<ScriptCommand> script, std::string shotsDir, int64_t frameBudget);

  void OpenScreen(bool windowed) override { windowed_ = windowed; }
  void CloseScreen() override {}
  void SwitchScreenMode(bool windowed) override { windowed_ = windowed; }
  void HidePointer() override {}
  void ShowFrame() override;
  void PumpInput() override;
  void StepDelay(const DelayCounts&) override {}
  void SetTitle(std::string_view title) override { title_ = title; }
  void ComputerTurn(bool playing) override;
  // Plays the front screens as the web page does, where Escape goes back one page.
  void PlayAsWebPage(bool on) { webPage_ = on; }
  bool HasProgramToLeave() const override { return !webPage_; }

  int64_t FramesShown() const { return frames_; }
  // Where `rng N` commands go: the platform knows no generator, the game that owns one
  // installs this. A command run before it is installed is handed over on installation.
  void OnRngCommand(std::function<void(int32_t)> setState);
  // Where `check NAME` commands go, the same way: the game's owner reports on its world.
  // Checks run before it is installed are handed over on installation, in order.
  void OnCheckCommand(std::function<void(const std::string&)> check);
  bool Windowed() const { return windowed_; }
  // What the window's title would read.
  const std::string& Title() const { return title_; }
  const std::vector<std::string>& ShotsWritten() const { return shotsWritten_; }
  // Every frame the script marked, in order, with a 64-bit digest of its pixels: a replay
  // pins its pictures as well as its state.
  struct ShotDigest {
    std::string name;
    uint64_t digest;
  };
  const std::vector<ShotDigest>& ShotDigests() const { return shotDigests_; }
  // With this on, every frame shown is digested as a marked one is, in order.
  void DigestEveryFrame(bool on) { digestEveryFrame_ = on; }
  const std::vector<uint64_t>& FrameDigests() const { return frameDigests_; }
  // The frames of each computer's turn the game played (or watched again): frames
  // before+1 .. last, as counted by FramesShown.
  struct FrameSpan {
    int64_t before, last;
  };
  const std::vector<FrameSpan>& ComputerTurns() const { return computerTurns_; }

 private:
  void Tick();
  void RunCommandsUntilWait();

  std::vector<ScriptCommand> script_;
  std::function<void(int32_t)> setRngState_;
  std::function<void(const std::string&)> check_;
  std::vector<std::string> pendingChecks_;
  bool digestEveryFrame_ = false;
  std::vector<uint64_t> frameDigests_;
  std::vector<FrameSpan> computerTurns_;
  bool rngPending_ = false;
  int32_t pendingRngState_ = 0;
  size_t next_ = 0;
  int64_t waitLeft_ = 0;
  std::string shotsDir_;
  std::vector<std::string> pendingShots_;
  std::vector<std::string> shotsWritten_;
  std::vector<ShotDigest> shotDigests_;
  int64_t frameBudget_;
  std::string title_ = "Pixelfront";
  int64_t frames_ = 0;
  int64_t ticks_ = 0;
  bool windowed_ = true;
  bool webPage_ = false;
};

}  // namespace pf
