#include "shell/turn_record_keys.h"

#include <memory>
#include <utility>

#include "opponent/computer_turn.h"
#include "shell/battle.h"
#include "shell/game.h"

namespace pf {

namespace {

// The frames of a turn watched again: passed on to the game's frames as the turn's own
// frames were, with nobody listening, so the record stays as it is. Escape stops the
// showing: the rest of the turn plays out unseen, in no time, and is thrown away with the
// watched world.
class WatchAgainFrames : public Frames {
 public:
  WatchAgainFrames(Frames& shown, World& watched)
      : shown_(shown), unseen_(watched), wheelWasHeld_(shown.WheelHeld()), fastWas_(shown.WatchingFast()) {
    // The turn's frames take over the player's fast watching from these, and set the
    // shown frames as they would have set them.
    WatchFast(fastWas_);
    HoldWheel(wheelWasHeld_);
    shown_.HoldWheel(true);
    shown_.WatchFast(false);
    unseen_.HoldWheel(true);
  }
  ~WatchAgainFrames() override {
    shown_.HoldWheel(wheelWasHeld_);
    shown_.WatchFast(fastWas_);
  }
  WatchAgainFrames(const WatchAgainFrames&) = delete;
  WatchAgainFrames& operator=(const WatchAgainFrames&) = delete;

  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end,
                             const HqAnchors* hqs) override {
    return Destination().BoardKnowingHqs(variant, extras, end, hqs);
  }
  void Over(const SketchFn& extras, FrameEnd end) override { Destination().Over(extras, end); }
  void Blank(const SketchFn& extras, FrameEnd end) override { Destination().Blank(extras, end); }
  void Pause() override { Destination().Pause(); }
  Input& Keys() override { return shown_.Keys(); }
  int64_t Shown() const override { return shown_.Shown(); }

 private:
  // Where the next frame goes: to the player until Escape is pressed, then nowhere.
  Frames& Destination() {
    if (!stopped_ && shown_.Keys().KeyPresses(kKeyEscape)) stopped_ = true;
    return stopped_ ? static_cast<Frames&>(unseen_) : shown_;
  }

  Frames& shown_;
  UnseenFrames unseen_;
  bool wheelWasHeld_, fastWas_;
  bool stopped_ = false;
};

// The game's world holds the watched one for as long as this lives, then its own again,
// however the watching ends.
class WorldLent {
 public:
  WorldLent(Game& g, World& watched) : g_(g), watched_(watched), wheel_(g.platform.PointerWheel()) {
    std::swap(g_.world, watched_);
    g_.platform.ComputerTurn(true);
  }
  ~WorldLent() {
    g_.platform.ComputerTurn(false);
    std::swap(g_.world, watched_);
    // Keys pressed while watching, Escape among them, are not the battle's; nor is the
    // wheel turned meanwhile, as during the computer's own turn.
    g_.platform.ClearKeys();
    g_.world.LastWheel = Wrap32(int64_t{g_.world.LastWheel} + g_.platform.PointerWheel() - wheel_);
  }
  WorldLent(const WorldLent&) = delete;
  WorldLent& operator=(const WorldLent&) = delete;

 private:
  Game& g_;
  World& watched_;
  int wheel_;
};

// With no computer turn to show the key only says so: it does not stay switched on, so
// that the first M after the turn shows it.
void ToggleTurnRecord(Game& g) {
  BattleRecorder& recorder = g.recorder;
  if (!recorder.shown && !recorder.TurnStart()) {
    ShowHint(g, "no computer turn to show yet");
    return;
  }
  recorder.shown = !recorder.shown;
  const TurnRecord& turn = recorder.LastTurn();
  if (recorder.shown && turn.moves.empty() && turn.shots.empty()) ShowHint(g, "computer: no moves, no shots");
}

}  // namespace

void WatchTurnAgain(Game& g) {
  const World* start = g.recorder.TurnStart();
  if (!start) {
    ShowHint(g, "no computer turn to watch again");
    return;
  }
  // The picture is the turn's own, frame for frame; the window's title says what it is.
  g.platform.SetTitle(BattleTitle(g) + " - the computer's last turn again (Escape stops)");
  auto watched = std::make_unique<World>(*start);
  const WorldLent lent(g, *watched);
  WatchAgainFrames frames(g.frames, g.world);
  EndOfTurn(g.world, frames);
}

void TurnRecordKeys(Game& g) {
  if (g.platform.KeyPresses(KeyLetter('M'))) ToggleTurnRecord(g);
  if (g.platform.KeyPresses(kKeyBackspace)) WatchTurnAgain(g);
}

}  // namespace pf
