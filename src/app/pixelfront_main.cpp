#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl_platform.h"
#include "shell/folder_layout.h"
#include "shell/run_game.h"
#include "view/error_page.h"
#include "view/pictures.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: pixelfront [--dir DIR] [--check]\n"
               "  --dir DIR  play in the program folder DIR (laid out there when the game's files are found)\n"
               "  --check    lay out or check the program folder as a start does, say what the start would say,\n"
               "             and end without opening the window (status 1 when the folder could not be laid out)\n");
  return 2;
}

// What the check of the program folder found: a message for the title page, or a problem
// the game cannot start past.
struct FolderCheck {
  std::string notice;
  std::string unusable;
  bool failed = false;  // the layout could not be finished
};

// Lays out or checks the program folder from the shipped files.
FolderCheck CheckProgramFolder(const pf::GameFolders& folders) {
  if (folders.data.empty()) return {};
  std::vector<pf::ShippedFile> files;
  pf::LayoutReport report;
  std::string error;
  const bool ok =
      pf::ShippedFilesOf(folders.data, &files, &error) && pf::LayOutFolder(folders.program, files, &report, &error);
  if (report.folderUnusable) return {{}, pf::UnusableFolderMessage(folders, error), true};
  for (const std::string& kept : report.newlyKept)
    std::fprintf(stderr, "pixelfront: kept your %s/%s (the shipped version is %s/%s)\n", folders.program.c_str(),
                 kept.c_str(), folders.data.c_str(), kept.c_str());
  return {pf::LayoutMessage(report, ok ? "" : error, folders.data), {}, !ok};
}

// --check: what a start would say about the folder, on stdout, without the window.
int SayFolderCheck(const pf::GameFolders& folders) {
  if (!folders.problem.empty()) {
    std::printf("%s %s\n", folders.problem.c_str(), folders.remedy.c_str());
    return 1;
  }
  if (folders.data.empty()) {
    std::printf("No shipped files beside the game to lay out %s from: nothing to check.\n", folders.program.c_str());
    return 0;
  }
  const FolderCheck check = CheckProgramFolder(folders);
  const std::string& said = !check.unusable.empty() ? check.unusable : check.notice;
  if (said.empty()) std::printf("The game's folder %s is in order.\n", folders.program.c_str());
  else std::printf("%s\n", said.c_str());
  return check.failed ? 1 : 0;
}

// The game cannot start: said in one line on stderr and on a page of the window, where a
// game started from the desktop's menu has no terminal to say it in.
int ShowStartProblem(const std::string& problem) {
  std::string line;
  for (char c : problem)
    if (c != '\n') line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  std::fprintf(stderr, "pixelfront: %s\n", line.c_str());
  pf::SdlPlatform platform;
  try {
    pf::ShowErrorPage(platform, problem);
  } catch (const pf::StopRequested&) {
    // Stopped (Ctrl-C, a logout) while the page showed: it ends as the page would.
  }
  return 1;
}

// Runs the game; returns its exit code, or the signal that stopped it.
int Play(const std::string& programDir, const std::string& notice, int* stopSignal) {
  // The pictures decode on other cores while the window opens.
  pf::CatalogueInAdvance catalogue(programDir);
  pf::SdlPlatform platform;
  try {
    return pf::RunProgram(platform, programDir, notice, &catalogue);
  } catch (const pf::StopRequested& stop) {
    // Nothing is half done: the signal only took effect at the next frame or wait, and
    // a save finishes before either. The window closes as the platform goes.
    *stopSignal = stop.signal;
    return 0;
  }
}

}  // namespace

// Everything the game reads and writes lies in one program folder: the game's own folder
// when it runs from where it was built, the player's folder when it is installed, or the
// one --dir names.
int main(int argc, char** argv) {
  std::string dirOption;
  bool checkOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) dirOption = argv[++i];
    else if (std::strcmp(argv[i], "--check") == 0) checkOnly = true;
    else return Usage();
  }
  // A save that runs past the file size limit must fail with a message and keep the old
  // save, not kill the game with the battle in it.
  std::signal(SIGXFSZ, SIG_IGN);
  pf::CatchStopSignals();
  const pf::GameFolders folders =
      pf::ChooseFolders(pf::SdlPlatform::ProgramFolder(), dirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (checkOnly) return SayFolderCheck(folders);
  if (!folders.problem.empty()) return ShowStartProblem(folders.problem + "\n\n" + folders.remedy);
  const FolderCheck check = CheckProgramFolder(folders);
  if (!check.unusable.empty()) return ShowStartProblem(check.unusable);
  int stopSignal = 0;
  const int code = Play(folders.program, check.notice, &stopSignal);
  if (stopSignal == 0) return code;
  std::fprintf(stderr, "pixelfront: stopped (%s)\n", strsignal(stopSignal));
  // Ends by the same signal, so the shell or the program that sent it sees how it ended.
  std::signal(stopSignal, SIG_DFL);
  std::raise(stopSignal);
  return 128 + stopSignal;
}
