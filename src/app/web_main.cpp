#include <cstdio>
#include <string>

#include "platform/web_platform.h"
#include "shell/run_game.h"

// The game in a web page: the program folder was loaded with the page; its saves live in
// the browser's storage.
int main() {
  const std::string problem = pf::WebPlatform::OpenProgramFolder();
  if (!problem.empty()) {
    std::fprintf(stderr, "pixelfront: %s\n", problem.c_str());
    pf::WebPlatform::ShowPageMessage("Saves cannot be kept: " + problem + ".");
  }
  pf::WebPlatform platform;
  const int code = pf::RunProgram(platform, pf::WebPlatform::kProgramFolder);
  pf::WebPlatform::ShowPageMessage("The game has ended. Reload the page to play again.");
  return code;
}
