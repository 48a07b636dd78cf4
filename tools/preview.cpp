/*
 * Answers the preview subcommand. It loads a scenario or saved game, repeats the selection a click
 * would make, and runs one frame of board upkeep with the pointer at the target. It then asks the
 * walk preview where the move would stop and the opportunity odds what fire the unit would draw
 * there. ParseOptions fills PreviewOptions, SelectAndPoint sets the world's selection fields and
 * runs BoardUpkeep, and PreviewCommand reads the stop point and the odds from that same prepared
 * World. Exit codes are 2 for bad arguments, 1 for a load failure or a refused selection, and 0
 * after the printed line.
 */
#include "preview.h"

#include <cstdio>
#include <memory>

#include "board/board_upkeep.h"
#include "combat/move_preview.h"
#include "combat/opportunity_odds.h"
#include "simulate.h"
#include "world/world.h"

namespace pf {

namespace {

int PreviewUsage() {
  std::fprintf(stderr, "usage: pixelfront-tool preview FILE --sel X Y --to TX TY [--rng S]\n");
  return 2;
}

int Refuse(const std::string& file, const std::string& problem) {
  std::fprintf(stderr, "error: %s: %s\n", file.c_str(), problem.c_str());
  return 1;
}

std::string At(long long x, long long y) { return std::to_string(x) + "," + std::to_string(y); }

struct PreviewOptions {
  std::string file;
  long long selX = 0, selY = 0, toX = 0, toY = 0;
  long long rng = Rng::kStart;
};

bool ParseOptions(const std::vector<std::string>& args, PreviewOptions* o) {
  // The largest 32-bit int value, so the later int casts of the --sel and --to numbers keep every
  // value that was accepted.
  constexpr long long kAny = 2147483647;
  bool sel = false, to = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag takes its values only when enough arguments follow it; otherwise it falls through to
    // the last branch and fails, because it starts with "--".
    const size_t values = args.size() - i - 1;
    if (a == "--sel" && values >= 2) {
      if (!ParseNumber(args[i + 1], -kAny, kAny, &o->selX) || !ParseNumber(args[i + 2], -kAny, kAny, &o->selY))
        return false;
      sel = true, i += 2;
    } else if (a == "--to" && values >= 2) {
      if (!ParseNumber(args[i + 1], -kAny, kAny, &o->toX) || !ParseNumber(args[i + 2], -kAny, kAny, &o->toY))
        return false;
      to = true, i += 2;
    } else if (a == "--rng" && values >= 1) {
      // The generator state must lie in 1..kModulus-1; a value outside that range fails the whole
      // parse.
      if (!ParseNumber(args[++i], 1, Rng::kModulus - 1, &o->rng)) return false;
    } else if (o->file.empty() && a.rfind("--", 0) != 0) {
      o->file = a;
    } else {
      return false;
    }
  }
  // For example "a.pfs --sel 10 20 --to 30 40" passes, while the same arguments without --to fail.
  return sel && to && !o->file.empty();
}

// The unit at --sel selected as a click selects it, then one board upkeep of a main-loop
// frame with the pointer at --to: the HQ radius copied, the unit's terrain looked at, the
// move modifiers added, MoveMode found. Returns the problem, or "" when a left click there
// would order the unit to move.
std::string SelectAndPoint(World& w, const PreviewOptions& o) {
  const int x = static_cast<int>(o.selX), y = static_cast<int>(o.selY);
  // An anchor off the layer reads as code 0 and so takes the no-friendly-unit refusal.
  const int32_t code = Layer::Inside(x, y) ? w.UnitCodeLayer.at(x, y) : 0;
  if (!IsFriendlyCounter(code)) return "no friendly unit is anchored at " + At(o.selX, o.selY);
  if (code >= kFirstFixedCode) return "the unit at " + At(o.selX, o.selY) + " (code " + std::to_string(code) +
                                      ") is a fixed unit, which never moves";
  // Every refusal above and here returns before the world's selection fields are written.
  if (o.toX < 1 || o.toX > 783 || o.toY < 1 || o.toY > 549)
    return "the pointer at " + At(o.toX, o.toY) +
           " lies outside the move area (x 1..783, y 1..549): a click there orders no move";
  w.SelX = x, w.SelY = y, w.SelCode = code;
  // Zeroed so the upkeep frame treats the selected unit's terrain as not yet known, as a fresh
  // selection leaves it.
  w.SelTerrainKnown = 0;
  w.ActiveHqRadius = w.HqRadius;
  const BoardPointer pointer{static_cast<int>(o.toX), static_cast<int>(o.toY), w.LastWheel};
  BoardUpkeep(w, BoardVariant::kBattle, pointer);
  // A MoveMode of 1 is the only outcome taken as a move order; the message quotes the movement
  // left at the anchor.
  if (w.MoveMode != 1)
    return "the pointer at " + At(o.toX, o.toY) + " lies outside the reach of the unit at " + At(o.selX, o.selY) +
           " (movement left " + std::to_string(w.MoveLeftLayer.at(w.SelX, w.SelY)) + "): a click there orders no move";
  return "";
}

}  // namespace

int PreviewCommand(const std::vector<std::string>& args) {
  PreviewOptions o;
  if (!ParseOptions(args, &o)) return PreviewUsage();
  auto world = std::make_unique<World>();
  World& w = *world;
  std::string error;
  if (!LoadForSimulation(o.file, w, &error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  // Set after loading, so it replaces whatever generator state the file brought; without --rng it
  // is Rng::kStart.
  w.rng.SetState(static_cast<int32_t>(o.rng));
  if (const std::string problem = SelectAndPoint(w, o); !problem.empty()) return Refuse(o.file, problem);

  const int px = static_cast<int>(o.toX), py = static_cast<int>(o.toY);
  // The walk starts from the selection that SelectAndPoint stored, and the odds are measured from
  // that anchor to where the walk stops, not to the pointer.
  const WalkPreview walk = PreviewWalk(w, px, py);
  const OpportunityOdds odds = OpportunityOddsAt(w, w.SelX, w.SelY, walk.stopX, walk.stopY);
  std::printf("preview stop %d %d reason %s shooters %zu hit %.4f\n", walk.stopX, walk.stopY, WalkEndWord(walk.end),
              odds.shooters.size(), odds.hit);
  return 0;
}

}  // namespace pf
