/*
 * Replays a text script as the game's keyboard and mouse input, and records what the game shows.
 * ParseScript checks every line and turns it into commands. The constructor runs the commands up
 * to the first wait, and each ShowFrame or PumpInput call goes through Tick, which counts the wait
 * down and then runs the next batch. Rng and check commands reach the game through callbacks it
 * installs later; any that run before installation are queued and handed over. The run ends when
 * Tick throws ScriptFinished once the script is used up, or FrameBudgetExceeded once the tick
 * count passes the budget.
 */
#include "platform/headless_platform.h"

#include <sstream>

#include "platform/files.h"

namespace pf {

namespace {

int KeyCodeByName(const std::string& name) {
  static const struct { const char* name; int code; } kNamed[] = {
      {"Enter", kKeyEnter}, {"Escape", kKeyEscape}, {"Space", kKeySpace}, {"Backspace", kKeyBackspace},
      {"Delete", kKeyDelete}, {"Left", kKeyLeft}, {"Up", kKeyUp}, {"Right", kKeyRight}, {"Down", kKeyDown}};
  for (const auto& k : kNamed)
    if (name == k.name) return k.code;
  // Only capital letters are accepted, so "a" is unknown. The code of a letter or digit is its own
  // character code, so "A" gives 65, the same as kKeyA.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  return -1;
}

int ButtonByName(const std::string& name) {
  if (name == "left") return kButtonLeft;
  if (name == "right") return kButtonRight;
  if (name == "middle") return kButtonMiddle;
  return -1;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& fileName) {
  std::vector<ScriptCommand> out;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // Blank and comment-only lines still advance lineNo, so error messages name the real line in
    // the file.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    // Reads a long long first, so an overflowing word such as 5000000000 fails as "out of range"
    // instead of wrapping when narrowed to int.
    auto number = [&](const char* what) {
      long long v;
      if (!(words >> v)) fail(std::string("expected ") + what);
      if (v < -1000000000LL || v > 1000000000LL) fail(std::string(what) + " out of range");
      return static_cast<int>(v);
    };
    ScriptCommand cmd{};
    cmd.line = lineNo;
    if (verb == "wait") {
      cmd.kind = ScriptCommand::kWait;
      cmd.a = number("frame count");
      if (cmd.a < 0) fail("frame count must not be negative");
    } else if (verb == "key") {
      cmd.kind = ScriptCommand::kKey;
      std::string name;
      if (!(words >> name)) fail("expected a key name");
      cmd.a = KeyCodeByName(name);
      if (cmd.a < 0) fail("unknown key '" + name + "'");
      cmd.b = 1;
      std::string rest;
      // The repeat count is optional and defaults to 1.
      if (words >> rest) {
        std::istringstream n(rest);
        if (!(n >> cmd.b) || cmd.b < 1 || cmd.b > 1000) fail("key count must be 1..1000");
      }
    } else if (verb == "hold" || verb == "release") {
      cmd.kind = verb == "hold" ? ScriptCommand::kHold : ScriptCommand::kRelease;
      std::string name;
      if (!(words >> name)) fail("expected a key name");
      cmd.a = KeyCodeByName(name);
      if (cmd.a < 0) fail("unknown key '" + name + "'");
    } else if (verb == "pointer") {
      cmd.kind = ScriptCommand::kPointer;
      cmd.a = number("x");
      cmd.b = number("y");
    } else if (verb == "down" || verb == "up" || verb == "click") {
      cmd.kind = verb == "down" ? ScriptCommand::kDown : verb == "up" ? ScriptCommand::kUp : ScriptCommand::kClick;
      std::string name;
      // The button code is assigned inside the condition, so one message covers both a missing
      // name and an unknown one.
      if (!(words >> name) || (cmd.a = ButtonByName(name)) < 0) fail("expected left, right or middle");
      if (cmd.kind == ScriptCommand::kClick) {
        cmd.b = number("x");
        cmd.c = number("y");
      }
    } else if (verb == "wheel") {
      cmd.kind = ScriptCommand::kWheel;
      cmd.a = number("wheel steps");
    } else if (verb == "shot" || verb == "check") {
      cmd.kind = verb == "shot" ? ScriptCommand::kShot : ScriptCommand::kCheck;
      // Shot names become "<name>.png" in the shots folder, which is why they are limited to these
      // characters.
      if (!(words >> cmd.name)) fail("expected a " + verb + " name");
      for (char c : cmd.name)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
          fail(verb + " names may hold only letters, digits, '-' and '_'");
    } else if (verb == "rng") {
      // Any state the generator can hold: 1 .. 2^31 - 2.
      cmd.kind = ScriptCommand::kRng;
      long long v;
      if (!(words >> v)) fail("expected a generator state");
      if (v < 1 || v > 2147483646LL) fail("generator state must be 1..2147483646");
      cmd.a = static_cast<int>(v);
    } else {
      fail("unknown command '" + verb + "'");
    }
    // A word left over after a complete command is rejected.
    std::string extra;
    if (words >> extra) fail("unexpected '" + extra + "'");
    out.push_back(cmd);
  }
  return out;
}

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptCommand> script, std::string shotsDir, int64_t frameBudget)
    : script_(std::move(script)), shotsDir_(std::move(shotsDir)), frameBudget_(frameBudget) {
  // Commands before the first wait take effect before the first frame is shown.
  RunCommandsUntilWait();
}

void HeadlessPlatform::RunCommandsUntilWait() {
  // "wait 0" leaves waitLeft_ at 0, so the loop carries straight on and the command has no effect.
  while (waitLeft_ == 0 && next_ < script_.size()) {
    const ScriptCommand& cmd = script_[next_++];
    switch (cmd.kind) {
      case ScriptCommand::kWait: waitLeft_ = cmd.a; break;
      case ScriptCommand::kKey: AddKeyPress(cmd.a, cmd.b); break;
      case ScriptCommand::kPointer: SetPointer(cmd.a, cmd.b); break;
      case ScriptCommand::kDown: SetButton(cmd.a, true); break;
      case ScriptCommand::kUp: SetButton(cmd.a, false); break;
      case ScriptCommand::kClick:
        // Down and up at once: the release waits until the game has seen the press.
        SetPointer(cmd.b, cmd.c);
        SetButton(cmd.a, true);
        SetButton(cmd.a, false);
        break;
      case ScriptCommand::kWheel: AddWheel(cmd.a); break;
      case ScriptCommand::kShot: pendingShots_.push_back(cmd.name); break;
      case ScriptCommand::kHold: SetKeyHeld(cmd.a, true); break;
      case ScriptCommand::kRelease: SetKeyHeld(cmd.a, false); break;
      case ScriptCommand::kCheck:
        if (check_) check_(cmd.name);
        else pendingChecks_.push_back(cmd.name);
        break;
      case ScriptCommand::kRng:
        if (setRngState_) {
          setRngState_(cmd.a);
        } else {
          rngPending_ = true;
          pendingRngState_ = cmd.a;
        }
        break;
    }
  }
}

// Only one pending state is kept, so of several rng commands run before installation, only the
// last is delivered. Installing an empty function drops the pending state.
void HeadlessPlatform::OnRngCommand(std::function<void(int32_t)> setState) {
  setRngState_ = std::move(setState);
  if (rngPending_ && setRngState_) setRngState_(pendingRngState_);
  rngPending_ = false;
}

void HeadlessPlatform::OnCheckCommand(std::function<void(const std::string&)> check) {
  check_ = std::move(check);
  if (check_)
    for (const std::string& name : pendingChecks_) check_(name);
  // The queue is cleared even when check is empty, so those checks are then lost.
  pendingChecks_.clear();
}

// A turn that starts at frame 10 and ends at frame 25 is recorded as {10, 25}, which covers frames
// 11..25.
void HeadlessPlatform::ComputerTurn(bool playing) {
  if (playing) computerTurns_.push_back({frames_, frames_});
  else if (!computerTurns_.empty()) computerTurns_.back().last = frames_;
}

// Time passes by one step: clicks the game has seen are released, and the script moves on.
void HeadlessPlatform::Tick() {
  // ticks_ counts PumpInput calls as well as frames, so the budget also stops a loop that pumps
  // input without ever showing a frame.
  if (++ticks_ > frameBudget_)
    throw FrameBudgetExceeded("the run went past its budget of " + std::to_string(frameBudget_) +
                              " frames and waits without ending (is the game stuck in a loop?)");
  SettleButtons();
  if (waitLeft_ > 0) --waitLeft_;
  if (waitLeft_ == 0) {
    // With "wait 3", the third tick brings waitLeft_ to 0 and runs the next batch. A script that
    // ends without a wait finishes on the first tick after its last commands.
    if (next_ >= script_.size()) throw ScriptFinished{};
    RunCommandsUntilWait();
  }
}

namespace {

// FNV-1a over whole 32-bit pixels rather than bytes; the digest depends only on the screen
// contents.
uint64_t PixelDigest(const Canvas& canvas) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the ARGB words
  const uint32_t* px = canvas.Data();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    h ^= px[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

void HeadlessPlatform::ShowFrame() {
  ++frames_;
  if (digestEveryFrame_) frameDigests_.push_back(PixelDigest(Screen()));
  // The shot commands run by this frame's Tick only land in pendingShots_ after the loop, so a
  // shot captures the next frame shown after the command.
  for (const std::string& name : pendingShots_) {
    shotDigests_.push_back({name, PixelDigest(Screen())});
    // Without a shots folder, shots are only digested.
    if (shotsDir_.empty()) continue;
    std::string error;
    const std::string path = JoinPath(shotsDir_, name + ".png");
    // A failed write throws and ends the run.
    if (!SavePng(path, kScreenWidth, kScreenHeight, Screen().Data(), &error)) throw std::runtime_error(error);
    shotsWritten_.push_back(path);
  }
  pendingShots_.clear();
  Tick();
}

// Advances the script and the budget without counting a frame.
void HeadlessPlatform::PumpInput() { Tick(); }

}  // namespace pf
