#pragma once
// What the fast computer turn works out once, at its start, and keeps for the length of the
// turn. Each cache holds because of what cannot happen while the computer plays: units
// appear only where one of its moves ends (and every move's end is added), no cell comes
// to hold the HQ code, and the map does not change.
#include "board/selection.h"
#include "combat/opportunity_fire.h"
#include "opponent/turn_cells.h"
#include "world/world.h"

namespace pf {

struct TurnContext {
  phases::TurnCells cells;     // the cells the phases and the stock-taking visit
  HqAnchors hqs;               // where the HQs stand, for every board frame's upkeep
  OpportunityIndex shooters;   // where the opportunity scans after its moves find their shooters
};

// Lists the turn's cells and finds the HQs among them; the shooters' index fills itself
// at the turn's first opportunity scan.
inline void StartTurnContext(const World& w, TurnContext& turn) {
  phases::FindTurnCells(w, turn.cells);
  turn.hqs = FindHqAnchors(w.UnitCodeLayer, turn.cells.unitCells);
}

namespace phases {
// The eleven phases visiting only the turn's cells, with the generator skipped over the
// draws in between: the fast form of ComputerPlanReference.
void ComputerPlan(World& w, Frames& frames, Plan plan, TurnContext& turn);
}  // namespace phases

}  // namespace pf
