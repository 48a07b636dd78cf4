#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl_platform.h"
#include "shell/run_game.h"

namespace {

// Runs the game; returns its exit code, or the signal that stopped it.
int Play(int* stopSignal) {
  pf::SdlPlatform platform;
  try {
    return pf::RunProgram(platform, pf::SdlPlatform::ProgramFolder());
  } catch (const pf::StopRequested& stop) {
    // Nothing is half done: the signal only took effect at the next frame or wait, and
    // a save finishes before either. The window closes as the platform goes.
    *stopSignal = stop.signal;
    return 0;
  }
}

}  // namespace

// The game takes no arguments: everything it reads and writes lies in the folder that
// holds the program.
int main(int, char**) {
  // A save that runs past the file size limit must fail with a message and keep the old
  // save, not kill the game with the battle in it.
  std::signal(SIGXFSZ, SIG_IGN);
  pf::CatchStopSignals();
  int stopSignal = 0;
  const int code = Play(&stopSignal);
  if (stopSignal == 0) return code;
  std::fprintf(stderr, "pixelfront: stopped (%s)\n", strsignal(stopSignal));
  // Ends by the same signal, so the shell or the program that sent it sees how it ended.
  std::signal(stopSignal, SIG_DFL);
  std::raise(stopSignal);
  return 128 + stopSignal;
}
