#include <csignal>
#include <string>

#include "platform/sdl_platform.h"
#include "shell/run_game.h"

// The game takes no arguments: everything it reads and writes lies in the folder that
// holds the program.
int main(int, char**) {
  // A save that runs past the file size limit must fail with a message and keep the old
  // save, not kill the game with the battle in it.
  std::signal(SIGXFSZ, SIG_IGN);
  pf::SdlPlatform platform;
  return pf::RunProgram(platform, pf::SdlPlatform::ProgramFolder());
}
