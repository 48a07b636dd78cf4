/*
 * Entry point of pixelfront-tool: the first argument names a subcommand, and the remaining
 * arguments go to its handler, whose return value becomes the exit code. The code is 2 for misuse
 * through Usage and 1 for a failed operation. Replays and benchmarks default to a program folder
 * found beside the executable. Replays run in a ScratchFolder copy unless --in-place is given, so
 * the source folder is left untouched.
 */
#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench.h"
#include "icon_art.h"
#include "make_assets.h"
#include "platform/picture.h"
#include "preview.h"
#include "replay.h"
#include "scratch_folder.h"
#include "scenario_tool.h"
#include "simulate.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: pixelfront-tool make-assets DIR [--scenarios SRC | --from DATADIR]\n"
               "       pixelfront-tool replay SCRIPT [--dir GAMEDIR] [--in-place] [--shots DIR] [--budget FRAMES]\n"
               "       pixelfront-tool scenario check FILE\n"
               "       pixelfront-tool scenario render FOLDER OUT.png [--data FILE]\n"
               "       pixelfront-tool bench [--dir GAMEDIR] [--only NAME] [--kernel onebyone|vector4|vector8]\n"
               "       pixelfront-tool simulate FILE [--rng S] [--turns T] [--plain] [--out OUT.dat] "
               "[--friendly hold|fire]\n"
               "       pixelfront-tool preview FILE --sel X Y --to TX TY [--rng S]\n"
               "       pixelfront-tool icon OUT.png SIZE\n");
  return 2;
}

// The program folder the build lays out next to the build's tool; for an installed tool,
// the shipped files beside it.
std::string DefaultGameDir(const char* argv0) {
  // Only '/' is searched, so an argv0 with no slash, such as a tool run from PATH, gives '.', the
  // current folder, as binDir.
  std::string self = argv0;
  const size_t slash = self.find_last_of('/');
  const std::string binDir = slash == std::string::npos ? "." : self.substr(0, slash);
  // A gfx folder under game/ marks a build tree. Otherwise the installed layout
  // binDir/../share/pixelfront is returned without checking that it exists.
  if (std::filesystem::is_directory(binDir + "/game/gfx")) return binDir + "/game";
  return binDir + "/../share/pixelfront";
}

int IconCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  // atoi gives 0 for non-numeric text, which the range check then refuses, so the size must be 16
  // to 512.
  const int size = std::atoi(args[1].c_str());
  if (size < 16 || size > 512) return Usage();
  std::string error;
  if (!pf::SavePng(args[0], pf::GameIcon(size), &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int MakeAssetsCommand(const std::vector<std::string>& args) {
  std::string dir, scenarios = pf::DefaultScenarioDir(), from;
  for (size_t i = 0; i < args.size(); ++i) {
    // A flag with its value missing falls through to the later branches and ends as usage. Only
    // the first non-flag argument is the folder, and a second one is an error.
    if (args[i] == "--scenarios" && i + 1 < args.size()) scenarios = args[++i];
    else if (args[i] == "--from" && i + 1 < args.size()) from = args[++i];
    else if (dir.empty() && args[i].rfind("--", 0) != 0) dir = args[i];
    else return Usage();
  }
  if (dir.empty()) return Usage();
  std::string error;
  pf::AssetReport report;
  // --from lays the folder out from an existing data folder. Without it the assets are made from
  // the scenario source, which defaults to DefaultScenarioDir.
  const bool made = from.empty() ? pf::MakeAssets(dir, scenarios, &error, &report)
                                 : pf::LayOutFrom(dir, from, &error, &report);
  if (!made) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  // Files the player changed are left alone and reported on stderr, so stdout carries only the
  // summary line.
  for (const std::string& kept : report.newlyKept)
    std::fprintf(stderr, "make-assets: kept %s/%s: changed since it was laid out (delete it to get the shipped one)\n",
                 dir.c_str(), kept.c_str());
  if (!report.repaired.empty()) std::fprintf(stderr, "make-assets: %s: %s\n", dir.c_str(), report.repaired.c_str());
  std::printf("make-assets: %s: %d file(s) written, %d already in place, %d of the player's kept\n", dir.c_str(),
              report.written, report.unchanged, report.kept);
  return 0;
}

int ReplayCommand(const std::vector<std::string>& args, const char* argv0) {
  std::string script, dir = DefaultGameDir(argv0), shots;
  int64_t budget = pf::kDefaultFrameBudget;
  bool inPlace = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--dir" && hasValue) dir = args[++i];
    else if (args[i] == "--in-place") inPlace = true;
    else if (args[i] == "--shots" && hasValue) shots = args[++i];
    else if (args[i] == "--budget" && hasValue) budget = std::stoll(args[++i]);
    else if (script.empty() && args[i].rfind("--", 0) != 0) script = args[i];
    else return Usage();
  }
  if (script.empty()) return Usage();
  // What the game writes during a replay stays out of the folder, unless asked for.
  std::unique_ptr<pf::ScratchFolder> scratch;
  if (!inPlace) {
    // The scratch copy lives until this function returns, so the replay's writes are deleted with
    // it. Its Dir replaces dir for the run.
    scratch = std::make_unique<pf::ScratchFolder>(dir);
    if (!scratch->Ok()) {
      std::fprintf(stderr, "error: %s\n", scratch->Error().c_str());
      return 1;
    }
  }
  const pf::ReplayResult r = pf::RunReplay(script, scratch ? scratch->Dir() : dir, shots, budget);
  if (!r.ok) {
    std::fprintf(stderr, "error: %s\n", r.error.c_str());
    return 1;
  }
  std::fputs(pf::ReplayReport(r).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file written past the size limit must fail with a message, not kill the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "make-assets") return MakeAssetsCommand(args);
  if (command == "replay") return ReplayCommand(args, argv[0]);
  if (command == "bench") {
    std::string dir = DefaultGameDir(argv[0]), only;
    std::optional<pf::DrawChain::Kernel> kernel;
    // bench takes only flags, in pairs, so a flag without a value or any other word gives usage.
    // An unknown kernel name also gives usage.
    for (size_t i = 0; i < args.size(); i += 2) {
      if (i + 1 >= args.size()) return Usage();
      if (args[i] == "--dir") dir = args[i + 1];
      else if (args[i] == "--only") only = args[i + 1];
      else if (args[i] == "--kernel") {
        kernel = pf::BenchKernelNamed(args[i + 1]);
        if (!kernel) return Usage();
      } else return Usage();
    }
    // kernel stays empty unless --kernel was given.
    return pf::RunBenchmarks(dir, only, kernel);
  }
  if (command == "scenario") return pf::ScenarioCommand(args);
  if (command == "simulate") return pf::SimulateCommand(args);
  if (command == "preview") return pf::PreviewCommand(args);
  if (command == "icon") return IconCommand(args);
  return Usage();
}
