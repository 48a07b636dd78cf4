#include <SDL.h>

#include <string>

#include "platform/sdl_platform.h"
#include "shell/run_game.h"

// The game takes no arguments: everything it reads and writes lies in the folder that
// holds the program.
int main(int, char**) {
  pf::SdlPlatform platform;
  char* base = SDL_GetBasePath();
  const std::string dir = base ? base : "./";
  SDL_free(base);
  return pf::RunProgram(platform, dir);
}
