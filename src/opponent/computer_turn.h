#pragma once
#include "board/frames.h"
#include "world/world.h"

namespace pf {

// How the computer's phases look over the board: every cell one by one, as the rules
// read, or only the cells where something can happen, with the generator skipped over the
// draws in between. Both play the same turn: same world, same draws, same frames.
enum class TurnScans { kFast, kReference };

// The end-turn button: the log cleared, full movement back for the friendly units, the
// computer's whole turn, keys cleared and the turn counted.
void EndOfTurn(World& w, Frames& frames, TurnScans scans = TurnScans::kFast);

// The computer's whole turn: stock-taking, the take-back snapshot, one of two plans by a
// roll, the per-turn resets of both sides and the score. Returns with the results pages
// due to open on page 1 (ResultsPage = 1) and no keys pending.
void ComputerTurn(World& w, Frames& frames, TurnScans scans = TurnScans::kFast);

// The two plans differ only in three scan directions.
enum class Plan { kA, kB };
// The eleven phases over the board.
void ComputerPlan(World& w, Frames& frames, Plan plan, TurnScans scans = TurnScans::kFast);

}  // namespace pf
