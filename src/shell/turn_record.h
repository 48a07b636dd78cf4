#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "board/battle_witness.h"
#include "board/frames.h"
#include "board/results_pages.h"
#include "world/world.h"

namespace pf {

// What the computer did in its last turn, kept beside the battle and never in it (nor in
// any file), so the player can look at it again (key M) and watch it again (Backspace).
struct RecordedMove {
  int32_t code;
  int32_t fromX, fromY, toX, toY;  // anchors: where the unit started the turn, where it ended
};
struct RemovedUnit {
  int32_t code;
  int32_t x, y;  // the anchor it was removed from
};
struct TurnRecord {
  // One line for each unit that moved: a unit that moves several times in a turn has one,
  // from its first start to its last end.
  std::vector<RecordedMove> moves;
  std::vector<RemovedUnit> removed;
  std::vector<ShotSeen> shots;  // in the order fired, both sides' shots
};

// The game's witness of the battle. It keeps the kind of fire of every attack-log row it
// sees written, whoever fires, and, from the end-turn click to the computer's last frame,
// the record of the computer's turn together with the world as the click found it.
class BattleRecorder : public BattleWitness {
 public:
  explicit BattleRecorder(const World& w) : world_(w) {}

  void Shot(const ShotSeen& shot) override;
  void Moved(const MoveSeen& move) override;

  // The end-turn click, before the computer plays: the record starts empty and the world
  // as it stands now is kept. EndTurnRecorded stops recording.
  void StartTurn();
  void EndTurnRecorded() { recording_ = false; }
  // A load or the start of a battle: there is no last computer turn any more.
  void Forget();

  const TurnRecord& LastTurn() const { return turn_; }
  // The world as the last computer turn's end-turn click found it; null when no computer
  // turn was played since the battle started or was loaded.
  const World* TurnStart() const { return turnStart_.get(); }
  const LogRowKinds& RowKinds() const { return rowKinds_; }

  bool shown = false;  // key M: the record is drawn on the board

 private:
  const World& world_;
  bool recording_ = false;
  TurnRecord turn_;
  std::unique_ptr<World> turnStart_;
  LogRowKinds rowKinds_;
};

// Records the computer's turn for as long as it lives: made by the end-turn button around
// the computer's turn.
class TurnBeingRecorded {
 public:
  explicit TurnBeingRecorded(BattleRecorder& r) : recorder_(r) { recorder_.StartTurn(); }
  ~TurnBeingRecorded() { recorder_.EndTurnRecorded(); }
  TurnBeingRecorded(const TurnBeingRecorded&) = delete;
  TurnBeingRecorded& operator=(const TurnBeingRecorded&) = delete;

 private:
  BattleRecorder& recorder_;
};

// Key M's picture over the board: an arrow from each moved unit's start to its end, every
// shot as a thin line from shooter to target (solid for a hit, dashed for a miss, in the
// colour of its kind of fire) and a cross where a unit was removed. Lines join counter
// centres.
void DrawTurnRecord(const TurnRecord& record, Sketch& s);

}  // namespace pf
