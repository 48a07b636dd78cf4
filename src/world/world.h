#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/rng.h"
#include "world/codes.h"

namespace pf {

constexpr int kLayerWidth = 800;
constexpr int kLayerHeight = 600;
constexpr int kLayerCells = kLayerWidth * kLayerHeight;
// The battle map is rows 0..565; rows 566..599 lie under the control bar.
constexpr int kBoardBottom = 565;

// One per-pixel integer layer, stored x-major (x * 600 + y) so that the game's
// x-outer, y-inner scans walk memory in order.
//
// A layer has a read side and a write side. Reading (`at`, `get`, `Column`, `Data`) never
// marks anything. Writing goes through the named write side (`Write`, `set`,
// `WriteColumn`, `WriteData`, `Fill`), and each call opens what it hands out: the layer
// counts the openings of every column, and a whole opening (a copy, a fill, the whole
// data) takes a new whole mark. That one record serves everything that wants to know
// whether cells may have changed: the take-back snapshot copies only the columns opened
// since it last looked, and cached plans check only those columns.
class Layer {
 public:
  // A new layer's cells are zero pages fresh from the system: a layer nobody writes costs
  // no memory, and opening the game does not wait for twenty layers to be cleared.
  Layer() : cells_(Allocate(true)) { OpenAll(); }
  Layer(const Layer& o) : cells_(Allocate(false)) {
    std::copy_n(o.cells_.get(), kLayerCells, cells_.get());
    OpenAll();
  }
  Layer(Layer&& o) noexcept : cells_(std::move(o.cells_)) { OpenAll(); }
  Layer& operator=(const Layer& o) {
    if (this != &o) std::copy_n(o.cells_.get(), kLayerCells, cells_.get());
    OpenAll();
    return *this;
  }
  Layer& operator=(Layer&& o) noexcept {
    cells_.swap(o.cells_);
    OpenAll();
    return *this;
  }
  static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kLayerWidth && y < kLayerHeight; }

  // The read side. `at` for cells known to be inside; `get` reads 0 outside the layer.
  int32_t at(int x, int y) const { return cells_[x * kLayerHeight + y]; }
  int32_t get(int x, int y) const { return Inside(x, y) ? at(x, y) : 0; }
  const int32_t* Column(int x) const { return &cells_[x * kLayerHeight]; }
  const int32_t* Data() const { return cells_.get(); }
  bool operator==(const Layer& o) const { return std::equal(Data(), Data() + kLayerCells, o.Data()); }

  // The write side. `Write` for cells known to be inside; `set` drops writes outside.
  int32_t& Write(int x, int y) {
    Open(x);
    return cells_[x * kLayerHeight + y];
  }
  void set(int x, int y, int32_t v) {
    if (Inside(x, y)) Write(x, y) = v;
  }
  int32_t* WriteColumn(int x) {
    Open(x);
    return &cells_[x * kLayerHeight];
  }
  int32_t* WriteData() {
    OpenAll();
    return cells_.get();
  }
  void Fill(int32_t v) {
    OpenAll();
    std::fill_n(cells_.get(), kLayerCells, v);
  }

  // Where the layer stands in its writes: the whole mark, new whenever all of it is opened
  // (and different for every layer ever made), and how many times each column was opened.
  // While the mark and a column's openings stay the same, no cell of the column can have
  // changed; while the mark and the openings of all columns together stay the same, no
  // cell can have.
  uint64_t WholeMark() const { return wholeMark_; }
  uint64_t ColumnOpenings(int x) const { return columnOpenings_[x]; }
  uint64_t Openings() const { return openings_; }

  // Calls f(x), in order, for each column opened since the last ForgetChanges(): the
  // take-back snapshot's view of the same record.
  template <class F>
  void ForEachChangedColumn(F&& f) const {
    if (wholeMark_ != forgotten_.wholeMark) {
      for (int x = 0; x < kLayerWidth; ++x) f(x);
      return;
    }
    if (openings_ == forgotten_.openings) return;
    for (int x = 0; x < kLayerWidth; ++x)
      if (columnOpenings_[x] != forgotten_.columnOpenings[x]) f(x);
  }
  void ForgetChanges() { forgotten_ = {wholeMark_, openings_, columnOpenings_}; }

 private:
  struct Free {
    void operator()(int32_t* p) const { std::free(p); }
  };
  using Cells = std::unique_ptr<int32_t[], Free>;
  static Cells Allocate(bool zeroed) {
    void* p = zeroed ? std::calloc(kLayerCells, sizeof(int32_t)) : std::malloc(kLayerCells * sizeof(int32_t));
    if (!p) throw std::bad_alloc();
    return Cells(static_cast<int32_t*>(p));
  }

  static uint64_t NextWholeMark();
  void Open(int x) {
    ++columnOpenings_[x];
    ++openings_;
  }
  void OpenAll() { wholeMark_ = NextWholeMark(); }

  Cells cells_;
  uint64_t wholeMark_ = 0;
  std::array<uint64_t, kLayerWidth> columnOpenings_{};
  uint64_t openings_ = 0;
  // Where the layer stood at the last ForgetChanges().
  struct Position {
    uint64_t wholeMark = 0, openings = 0;
    std::array<uint64_t, kLayerWidth> columnOpenings{};
  } forgotten_;
};

// The game's arithmetic is 32-bit: sums that leave the range wrap around instead of
// being undefined (only values from a hand-made file can get there).
constexpr int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }


constexpr int kNameLength = 22;
constexpr int kNamesPerSide = 15;
constexpr int kLayerCount = 10;

// Every scalar of the world, with its value when the program starts, in three groups:
// the battle's own state, what the screens show and remember between frames, and the
// selection and target the rules aim with.
#define PF_BATTLE_SCALARS(X)                                                                 \
  X(ScenarioIndex, 0) X(HqRadius, 100) X(HqBonus, 35) X(ActiveHqRadius, 100) X(MoveMode, 0)  \
  X(PickX, 0) X(PickY, 0) X(PickCode, 0) X(SelHqBonus, 0) X(SelTem, 0)                       \
  X(SelTerrainPenalty, 0) X(SelTerrainKnown, 0) X(DieWhite1, 1) X(DieWhite2, 6)              \
  X(DieRed1, 4) X(DieRed2, 3) X(PlayerAttackResult, 0) X(CpuHits, 0) X(HitsSoFar, 0)         \
  X(PlayerAttackResultBackup, 0) X(CpuHitsBackup, 0) X(HitsSoFarBackup, 0) X(LosWasBad, 0)   \
  X(LastAttackMissed, 0) X(LastAttackOutcome, 0) X(LastHitX, 0) X(LastHitY, 0) X(Score, 0)   \
  X(ScoreLastTurn, 0) X(BalanceTotal, 0) X(FriendlyTotal, 0) X(EnemyTotal, 0)                \
  X(FriendlyTopTurns, 0) X(EnemyTopTurns, 0) X(TurnNumber, 0) X(TurnJustEnded, 0)            \
  X(ObjectivesHeld, 0) X(EnemyObjectivesHeld, 0) X(FriendlyUnits, 0) X(FriendlyStrength, 0)  \
  X(FriendlyArmoredUnits, 0) X(FriendlyArmor, 0) X(FriendlyAntiArmorUnits, 0)                \
  X(FriendlyAntiArmor, 0) X(EnemyUnits, 0) X(EnemyStrength, 0) X(EnemyArmoredUnits, 0)       \
  X(EnemyArmor, 0) X(EnemyAntiArmorUnits, 0) X(EnemyAntiArmor, 0) X(FriendlyUnitsLast, 0)    \
  X(FriendlyStrengthLast, 0) X(FriendlyArmoredUnitsLast, 0) X(FriendlyArmorLast, 0)          \
  X(FriendlyAntiArmorUnitsLast, 0) X(FriendlyAntiArmorLast, 0) X(EnemyUnitsLast, 0)          \
  X(EnemyStrengthLast, 0) X(EnemyArmoredUnitsLast, 0) X(EnemyArmorLast, 0)                   \
  X(EnemyAntiArmorUnitsLast, 0) X(EnemyAntiArmorLast, 0) X(LinePointCount, 0) X(LineX1, 0)   \
  X(LineY1, 0) X(LineX2, 0) X(LineY2, 0) X(AttackLogRow, 0) X(AttackerX, 0) X(AttackerY, 0)  \
  X(AttackerCode, 0) X(FireMode, 0) X(HitFlag, 0) X(DefenderTem, 0) X(OpportunityRoll, 0)    \
  X(MoverX, 0) X(MoverY, 0) X(MoverCode, 0) X(FireRange, 0) X(LosBlocked, 0)                 \
  X(LineReversed, 0) X(PrevPickX, 0) X(PrevPickY, 0) X(PickBeforePrev, 0) X(TargetTem, 0)    \
  X(MoveBudget, 0)

#define PF_SCREEN_SCALARS(X)                                                                \
  X(WindowedMode, 1) X(ShowSteps, 0) X(DelayCount1, 0) X(DelayCount2, 0) X(DelayCount3, 0)  \
  X(DelayCount4, 0) X(DelayCount5, 0) X(ResultsPage, 0) X(ResultsPickRow, 0)                \
  X(ResultsPickPage, 0) X(ShowPickedAttack, 0) X(EndTurnLit, 0) X(SavedLit, 0)              \
  X(LoadedLit, 0) X(ShowUnitMarks, 0) X(ShowHqSquare, 0) X(PromptX, 0) X(PromptY, 0)        \
  X(PromptChoice, 0) X(LastWheel, 0) X(EditorTab, 0) X(EditorItem, 0) X(PlaceX, 0)          \
  X(PlaceY, 0) X(TitleClicked, 0)

#define PF_AIM_SCALARS(X)                                                           \
  X(SelX, 0) X(SelY, 0) X(SelCode, 0) X(TargetX, 0) X(TargetY, 0) X(TargetCode, 0)

// Every scalar in the order the state hash takes them: fixed, since pinned replays and
// digests depend on it.
#define PF_HASHED_SCALARS(X)                                                                 \
  X(ScenarioIndex) X(WindowedMode) X(ShowSteps) X(DelayCount1) X(DelayCount2)                \
  X(DelayCount3) X(DelayCount4) X(DelayCount5) X(HqRadius) X(HqBonus) X(ActiveHqRadius)      \
  X(SelX) X(SelY) X(SelCode) X(MoveMode) X(PickX) X(PickY) X(PickCode) X(TargetX)            \
  X(TargetY) X(TargetCode) X(SelHqBonus) X(SelTem) X(SelTerrainPenalty) X(SelTerrainKnown)   \
  X(DieWhite1) X(DieWhite2) X(DieRed1) X(DieRed2) X(PlayerAttackResult) X(CpuHits)           \
  X(HitsSoFar) X(PlayerAttackResultBackup) X(CpuHitsBackup) X(HitsSoFarBackup) X(LosWasBad)  \
  X(LastAttackMissed) X(LastAttackOutcome) X(LastHitX) X(LastHitY) X(Score)                  \
  X(ScoreLastTurn) X(BalanceTotal) X(FriendlyTotal) X(EnemyTotal) X(FriendlyTopTurns)        \
  X(EnemyTopTurns) X(TurnNumber) X(TurnJustEnded) X(ResultsPage) X(ResultsPickRow)           \
  X(ResultsPickPage) X(ShowPickedAttack) X(EndTurnLit) X(SavedLit) X(LoadedLit)              \
  X(ShowUnitMarks) X(ShowHqSquare) X(ObjectivesHeld) X(EnemyObjectivesHeld)                  \
  X(FriendlyUnits) X(FriendlyStrength) X(FriendlyArmoredUnits) X(FriendlyArmor)              \
  X(FriendlyAntiArmorUnits) X(FriendlyAntiArmor) X(EnemyUnits) X(EnemyStrength)              \
  X(EnemyArmoredUnits) X(EnemyArmor) X(EnemyAntiArmorUnits) X(EnemyAntiArmor)                \
  X(FriendlyUnitsLast) X(FriendlyStrengthLast) X(FriendlyArmoredUnitsLast)                   \
  X(FriendlyArmorLast) X(FriendlyAntiArmorUnitsLast) X(FriendlyAntiArmorLast)                \
  X(EnemyUnitsLast) X(EnemyStrengthLast) X(EnemyArmoredUnitsLast) X(EnemyArmorLast)          \
  X(EnemyAntiArmorUnitsLast) X(EnemyAntiArmorLast) X(LinePointCount) X(LineX1) X(LineY1)     \
  X(LineX2) X(LineY2) X(AttackLogRow) X(AttackerX) X(AttackerY) X(AttackerCode) X(FireMode)  \
  X(HitFlag) X(DefenderTem) X(OpportunityRoll) X(MoverX) X(MoverY) X(MoverCode)              \
  X(FireRange) X(LosBlocked) X(LineReversed) X(PrevPickX) X(PrevPickY) X(PickBeforePrev)     \
  X(PromptX) X(PromptY) X(PromptChoice) X(TargetTem) X(LastWheel) X(MoveBudget)              \
  X(EditorTab) X(EditorItem) X(PlaceX) X(PlaceY) X(TitleClicked)

#define PF_DECLARE_SCALAR(name, initial) int32_t name = initial;

// The battle: the board's and the forces' state, dice, results, the turn, the attack
// being resolved and the rules' other working values.
struct BattleState {
  PF_BATTLE_SCALARS(PF_DECLARE_SCALAR)
};

// The screens: settings, the results pages, the lit buttons, the attack prompt, the wheel,
// the editor and the title page.
struct ScreenState {
  PF_SCREEN_SCALARS(PF_DECLARE_SCALAR)
};

// The selection and the target the rules aim with: between actions the player's selected
// unit; while a scan runs, the pair of cells it is looking at. Scans clear it before each
// outer cell, as the rules do.
struct Aim {
  PF_AIM_SCALARS(PF_DECLARE_SCALAR)
  void Clear() { SelX = SelY = SelCode = TargetX = TargetY = TargetCode = 0; }
  void ClearSelection() { SelX = SelY = SelCode = 0; }
};

#undef PF_DECLARE_SCALAR

// The whole state of the game: layers, their backups, tables, names and scalars.
struct World : BattleState, ScreenState, Aim {
  // Current layers.
  Layer UnitCodeLayer, StrengthLayer, StatusLayer, FiredLayer, ArmorLayer, AntiArmorLayer, TerrainLayer,
      ShakenLayer, MoveLeftLayer, MoveFullLayer;
  // Their snapshot, written only by TakeSnapshot.
  Layer UnitCodeBackup, StrengthBackup, StatusBackup, FiredBackup, ArmorBackup, AntiArmorBackup, TerrainBackup,
      ShakenBackup, MoveLeftBackup, MoveFullBackup;

  std::array<std::array<int32_t, 7>, 820> LinePoints{};
  std::array<std::array<int32_t, 50>, 350> AttackLog{};
  std::array<std::array<int32_t, 5>, 5> TurnTable{};

  std::array<std::string, kNamesPerSide> FriendlyNames;  // codes 1..15
  std::array<std::string, kNamesPerSide> EnemyNames;     // codes 101..115
  std::string NameBuffer;                                // the editor's name being typed
  std::array<std::string, 10> MenuLabels;
  bool MenuLabelsSet = false;

  Rng rng;

  // What the last end of turn added to the turns at a score of 100 (+1 friendly, -1 enemy,
  // 0 neither), so that taking that turn back takes off exactly what it added.
  int32_t TopTurnAdded = 0;

  // How many take-back points have been set. No rule reads it and the state hash leaves it
  // out: it lets the game tell the player which point T would go back to.
  uint64_t SnapshotsTaken = 0;

  // The ten layers in the order the scenario and saved-game files hold them.
  std::array<Layer*, kLayerCount> FileOrderLayers();
  std::array<const Layer*, kLayerCount> FileOrderLayers() const;
};

// The name of a counter's code as the status line shows it: its 22 characters as the
// scenario holds them. Null for a code without a counter.
const std::string* NameOf(const World& w, int32_t code);

// Copies the ten current layers (rows 0..565) and the three attack-result scalars into
// their backups: take-back returns to this point. Only the columns written since the
// last snapshot or take-back are copied; the rest are equal already.
void TakeSnapshot(World& w);
// The reverse copy over the same area, again of the changed columns only.
void RestoreSnapshot(World& w);
// Whether RestoreSnapshot would find everything as the snapshot holds it already. Only
// reads: the columns written since the last copy either way are compared.
bool RestoreChangesNothing(const World& w);
// Both as whole copies of rows 0..565: the plain form the two above must match.
void TakeSnapshotReference(World& w);
void RestoreSnapshotReference(World& w);

// A 64-bit digest of everything that defines the game: layers, backups, tables, names,
// scalars and the generator state. Two runs that agree on it are the same game.
uint64_t StateHash(const World& w);
// The same digest without the generator's state: two points of a game that agree on it
// differ at most in how far the generator has gone.
uint64_t StateHashWithoutRng(const World& w);

}  // namespace pf
