#include "combat/shots.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/selection.h"
#include "board/line.h"

namespace pf {

namespace {

// The dice roll for this many frames, then stay on the last throw for the rest.
constexpr int kRollingFrames = 21;
constexpr int kHoldingFrames = 61;

// A counter's centre lies 13 pixels right of and below its anchor.
constexpr int kCentre = 13;

bool FriendlyShooter(ShotKind kind) { return kind == ShotKind::kPlayerDirect || kind == ShotKind::kPlayerOpportunity; }
bool ComputerShooter(ShotKind kind) { return !FriendlyShooter(kind); }

std::string Num(int64_t v) { return std::to_string(v); }

// The defender's picture and values in the control bar, the same in the announcement and
// dice frames. Only a counter of the side being shot at has its picture drawn.
void DrawDefenderBox(const World& w, Sketch& s, bool defenderIsComputer) {
  const int32_t code = w.TargetCode;
  if (defenderIsComputer ? IsEnemyCounter(code) : IsFriendlyCounter(code)) s.Counter(code, 240, 570);
  s.Label("Arm+" + Num(w.ArmorLayer.get(w.TargetX, w.TargetY)), 267, 570);
  s.Label("Str=" + Num(w.StrengthLayer.get(w.TargetX, w.TargetY)), 267, 585);
}

// The line of fire, from the defender's centre to the attacker's.
void DrawLineOfFire(const World& w, Sketch& s) {
  s.Segment(w.TargetX + kCentre, w.TargetY + kCentre, w.AttackerX + kCentre, w.AttackerY + kCentre);
}

void DrawDie(Sketch& s, int32_t face, bool red, int x) {
  if (face >= 1 && face <= 6) s.Picture(DiePic(face, red), x, 570);
}

// The log row a shot of this kind writes, or null when the table is full: a computer
// turn of more shots than the log holds keeps resolving them, unrecorded.
int32_t* LogRow(World& w) {
  if (w.AttackLogRow < 0 || w.AttackLogRow >= static_cast<int32_t>(w.AttackLog.size())) return nullptr;
  return w.AttackLog[w.AttackLogRow].data();
}

// Columns 1..15 and, for the kinds that write them, the hit flag and both centres. The
// units' values are read before the hit is applied. The cursor kinds then step on.
void WriteLogRow(World& w, ShotKind kind, bool hit) {
  int32_t* row = LogRow(w);
  if (!row) return;
  const int ax = w.AttackerX, ay = w.AttackerY, dx = w.TargetX, dy = w.TargetY;
  row[kLogAttackerCode] = w.UnitCodeLayer.get(ax, ay);
  row[kLogDefenderCode] = w.UnitCodeLayer.get(dx, dy);
  row[kLogAttackerStrength] = w.StrengthLayer.get(ax, ay);
  row[kLogDefenderStrength] = w.StrengthLayer.get(dx, dy);
  row[kLogAttackerArmor] = w.ArmorLayer.get(ax, ay);
  row[kLogDefenderArmor] = w.ArmorLayer.get(dx, dy);
  row[kLogAttackerAntiArmor] = w.AntiArmorLayer.get(ax, ay);
  row[kLogDefenderAntiArmor] = w.AntiArmorLayer.get(dx, dy);
  row[kLogAttackerShaken] = w.ShakenLayer.get(ax, ay);
  row[kLogDefenderShaken] = w.ShakenLayer.get(dx, dy);
  row[kLogDefenderTem] = w.DefenderTem;
  row[kLogDieRed1] = w.DieRed1;
  row[kLogDieRed2] = w.DieRed2;
  row[kLogDieWhite1] = w.DieWhite1;
  row[kLogDieWhite2] = w.DieWhite2;
  if (kind == ShotKind::kPlayerDirect) return;  // the report's row: no flag, no line
  // The player's opportunity shot marks its hits only; its misses keep the cleared 0.
  if (hit || kind != ShotKind::kPlayerOpportunity) row[kLogHit] = hit ? 1 : 0;
  row[kLogDefenderCentreX] = Wrap32(int64_t{dx} + kCentre);
  row[kLogDefenderCentreY] = Wrap32(int64_t{dy} + kCentre);
  row[kLogAttackerCentreX] = Wrap32(int64_t{ax} + kCentre);
  row[kLogAttackerCentreY] = Wrap32(int64_t{ay} + kCentre);
  ++w.AttackLogRow;
}

// What a witness of the battle is told of a shot: who fired at whom and the log row the
// shot is about to write, read before anything of the shot is applied.
ShotSeen SeenBeforeTheHit(const World& w, ShotKind kind) {
  ShotSeen seen;
  seen.kind = kind == ShotKind::kPlayerDirect || kind == ShotKind::kComputerDirect ? FireKind::kDirect
                                                                                    : FireKind::kOpportunity;
  seen.friendlyShooter = FriendlyShooter(kind);
  seen.shooterX = w.AttackerX, seen.shooterY = w.AttackerY, seen.shooterCode = w.AttackerCode;
  seen.targetX = w.TargetX, seen.targetY = w.TargetY, seen.targetCode = w.TargetCode;
  const bool rowInLog = w.AttackLogRow >= 0 && w.AttackLogRow < static_cast<int32_t>(w.AttackLog.size());
  seen.logRow = rowInLog ? w.AttackLogRow : -1;
  return seen;
}

// Step 1 of a resolution: the selection moves onto the defender.
void SelectDefender(World& w) {
  w.PlayerAttackResult = 0;
  w.SelX = w.TargetX;
  w.SelY = w.TargetY;
}

// A resolution after the selection has moved onto the defender.
void ResolveOnDefender(World& w, Frames& frames, ShotKind kind) {
  const bool friendly = FriendlyShooter(kind);
  if (friendly) w.LastAttackOutcome = 0;
  w.HitFlag = 0;
  w.PlayerAttackResult = 2;

  RollDice(w, frames, friendly);

  if (kind == ShotKind::kPlayerDirect) w.AttackLogRow = kDirectAttackRow;
  ShotSeen seen = SeenBeforeTheHit(w, kind);
  const int32_t m = BattleModifier(w, w.AttackerX, w.AttackerY, w.TargetX, w.TargetY, &w.DefenderTem);
  if (int32_t* row = LogRow(w)) row[kLogModifier] = m;
  seen.modifier = m;

  const int64_t own = friendly ? int64_t{w.DieWhite1} + w.DieWhite2 : int64_t{w.DieRed1} + w.DieRed2;
  const int64_t theirs = friendly ? int64_t{w.DieRed1} + w.DieRed2 : int64_t{w.DieWhite1} + w.DieWhite2;
  const bool hit = Wrap32(int64_t{m} + own - theirs) > 0;

  if (hit) {
    w.HitFlag = 1;
    WriteLogRow(w, kind, true);
    if (kind == ShotKind::kPlayerDirect) {
      w.PlayerAttackResult = 1;
      w.LastAttackOutcome = 1;
      ++w.HitsSoFar;
    } else if (ComputerShooter(kind)) {
      w.PlayerAttackResult = 1;
      // The computer-attack board is drawn once more, unseen: its upkeep still acts on
      // the defender, now selected.
      frames.Board(BoardVariant::kComputerAttack, {}, FrameEnd::kHidden);
      ++w.CpuHits;
    }
    const int dx = w.TargetX, dy = w.TargetY;
    if (Layer::Inside(dx, dy)) {
      w.ShakenLayer.Write(dx, dy) = 2;
      int32_t& strength = w.StrengthLayer.Write(dx, dy);
      strength = Wrap32(int64_t{strength} - 1);
      if (strength < 1) {
        seen.removed = true;
        // Removed; its strength and full allowance stay on the layers.
        for (Layer* layer : {&w.UnitCodeLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer, &w.ShakenLayer,
                             &w.MoveLeftLayer, &w.AntiArmorLayer})
          layer->Write(dx, dy) = 0;
      }
    }
    w.LastHitX = w.TargetX;
    w.LastHitY = w.TargetY;
    SelectAnchor(w, {w.TargetX, w.TargetY, w.TargetCode});
  } else {
    SelectAnchor(w, {w.AttackerX, w.AttackerY, w.AttackerCode});
    WriteLogRow(w, kind, false);
    w.LastHitX = 0;
    if (kind == ShotKind::kPlayerDirect) {
      w.LastAttackOutcome = 2;
      w.LastAttackMissed = 1;
    }
  }
  if (BattleWitness* witness = frames.Witness()) {
    seen.hit = hit;
    witness->Shot(seen);
  }
}

// The computer's attacks, direct and opportunity, differ only in their fire mode and the
// gate roll of the opportunity shot.
void ComputerShot(World& w, Frames& frames, bool opportunity) {
  if (!opportunity) w.FireMode = 0;
  w.AttackerX = w.SelX;
  w.AttackerY = w.SelY;
  w.AttackerCode = w.SelCode;
  if (w.TargetX == 0 && w.TargetY == 0) {
    // Nothing to shoot at: the unit gives up its fire for the turn.
    w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);
    return;
  }
  if (w.FiredLayer.get(w.AttackerX, w.AttackerY) == 1) return;
  if (opportunity) {
    w.OpportunityRoll = w.rng.RollRange(1, 12);
    if (w.OpportunityRoll < 11) return;
  }
  w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);

  // The announcement: who fires at whom.
  frames.Board(
      BoardVariant::kComputerAttack,
      [&w](Sketch& s) {
        s.Picture(Pic::Ai, 10, 540);
        s.Picture(Pic::Attack, w.AttackerX, w.AttackerY);
        DrawDefenderBox(w, s, false);
      },
      FrameEnd::kShowAndPause);

  CheckLineOfSight(w);
  if (w.LosBlocked == 1) {
    w.FiredLayer.set(w.AttackerX, w.AttackerY, 0);
    return;
  }
  SelectDefender(w);
  frames.Over(
      [&w](Sketch& s) {
        DrawLineOfFire(w, s);
        s.Picture(Pic::Swords, w.TargetX, w.TargetY);
      },
      FrameEnd::kShowAndPause);
  ResolveOnDefender(w, frames, opportunity ? ShotKind::kComputerOpportunity : ShotKind::kComputerDirect);
}

}  // namespace

int32_t TerrainModifierAt(const Layer& terrain, int x, int y) {
  // The box around the centre (x+13, y+13), 19 pixels each way, within the board. The
  // last modifier pixel in x-outer, y-inner order decides: looking backwards, the first.
  const int64_t cx = int64_t{x} + kCentre, cy = int64_t{y} + kCentre;
  const int64_t x0 = std::max<int64_t>(0, cx - 19), x1 = std::min<int64_t>(kLayerWidth - 1, cx + 19);
  const int64_t y0 = std::max<int64_t>(0, cy - 19), y1 = std::min<int64_t>(kBoardBottom, cy + 19);
  for (int64_t px = x1; px >= x0; --px) {
    const int32_t* column = terrain.Column(static_cast<int>(px));
    for (int64_t py = y1; py >= y0; --py) {
      int32_t tem;
      if (TemOfCode(column[py], &tem)) return tem;
    }
  }
  return 0;
}

ShotValues ShotValuesAt(const World& w, int x, int y) {
  return {w.StrengthLayer.get(x, y), w.ArmorLayer.get(x, y), w.AntiArmorLayer.get(x, y), w.ShakenLayer.get(x, y)};
}

int32_t BattleModifierOf(const ShotValues& a, const ShotValues& d, int32_t defenderTem) {
  const int64_t armD = d.armor;
  const int64_t strA = a.strength, strD = d.strength;
  int32_t m = 0;
  // Anti-armour counts only against armour; armour counts against every attacker.
  if (armD > 0) m = Wrap32(a.antiArmor - armD);
  m = Wrap32(int64_t{m} + d.shaken - a.shaken);
  // Twice and three times the other's strength are worth a point each, either way.
  if (strA >= Wrap32(2 * strD)) m = Wrap32(int64_t{m} + 1);
  if (strA >= Wrap32(3 * strD)) m = Wrap32(int64_t{m} + 1);
  if (strD >= Wrap32(2 * strA)) m = Wrap32(int64_t{m} - 1);
  if (strD >= Wrap32(3 * strA)) m = Wrap32(int64_t{m} - 1);
  return Wrap32(int64_t{m} - defenderTem);
}

int32_t BattleModifier(const World& w, int ax, int ay, int dx, int dy, int32_t* defenderTem) {
  const int32_t tem = TerrainModifierAt(w.TerrainLayer, dx, dy);
  if (defenderTem) *defenderTem = tem;
  return BattleModifierOf(ShotValuesAt(w, ax, ay), ShotValuesAt(w, dx, dy), tem);
}

int HitThrows(int32_t m) {
  // How many throws give each value of own1 + own2 - other1 - other2 (-10..10).
  static const std::array<int, 21> kThrows = [] {
    std::array<int, 21> n{};
    for (int o1 = 1; o1 <= 6; ++o1)
      for (int o2 = 1; o2 <= 6; ++o2)
        for (int t1 = 1; t1 <= 6; ++t1)
          for (int t2 = 1; t2 <= 6; ++t2) ++n[o1 + o2 - t1 - t2 + 10];
    return n;
  }();
  int hits = 0;
  for (int d = -10; d <= 10; ++d)
    if (int64_t{m} + d > 0) hits += kThrows[d + 10];
  return hits;
}

void RollDice(World& w, Frames& frames, bool friendlyShooter) {
  const BoardVariant variant = friendlyShooter ? BoardVariant::kFriendlyDice : BoardVariant::kComputerDice;
  for (int frame = 0; frame < kRollingFrames + kHoldingFrames; ++frame) {
    const bool rolling = frame < kRollingFrames;
    // The board's upkeep neither reads the dice nor draws, so the throw can be made before
    // the frame is drawn and shown in it.
    if (rolling) {
      w.DieWhite1 = w.rng.RollRange(1, 6);
      w.DieRed1 = w.rng.RollRange(1, 6);
      w.DieWhite2 = w.rng.RollRange(1, 6);
      w.DieRed2 = w.rng.RollRange(1, 6);
    }
    frames.Board(
        variant,
        [&w, friendlyShooter, rolling](Sketch& s) {
          if (!friendlyShooter) s.Picture(Pic::Ai, 10, 540);
          s.Picture(Pic::Attack, w.SelX, w.SelY);
          s.Picture(Pic::Swords, w.TargetX, w.TargetY);
          DrawDefenderBox(w, s, friendlyShooter);
          DrawLineOfFire(w, s);
          if (rolling) {
            s.Picture(Pic::Blank, 520, 570);
            s.Picture(Pic::Blank, 550, 570);
            s.Picture(Pic::RedBlank, 580, 570);
            s.Picture(Pic::RedBlank, 610, 570);
          }
          DrawDie(s, w.DieWhite1, false, 520);
          DrawDie(s, w.DieWhite2, false, 550);
          DrawDie(s, w.DieRed1, true, 580);
          DrawDie(s, w.DieRed2, true, 610);
        },
        FrameEnd::kShowAndPause);
  }
}

void ResolveAttack(World& w, Frames& frames, ShotKind kind) {
  SelectDefender(w);
  ResolveOnDefender(w, frames, kind);
}

void ComputerAttack(World& w, Frames& frames) { ComputerShot(w, frames, false); }

void ComputerOpportunityShot(World& w, Frames& frames) { ComputerShot(w, frames, true); }

void PlayerOpportunityShot(World& w, Frames& frames) {
  w.LosWasBad = 0;
  w.LastAttackMissed = 0;
  w.AttackerX = w.SelX;
  w.AttackerY = w.SelY;
  w.AttackerCode = w.SelCode;
  if ((w.TargetX == 0 && w.TargetY == 0) || w.FiredLayer.get(w.AttackerX, w.AttackerY) == 1) {
    w.Aim::ClearSelection();
    return;
  }
  w.PickX = w.PickY = w.PickCode = 0;
  w.LastHitX = w.LastHitY = 0;
  // Take-back returns to before this shot, also when its gate roll fails.
  TakeSnapshot(w);
  w.TurnJustEnded = 0;
  w.OpportunityRoll = w.rng.RollRange(1, 12);
  if (w.OpportunityRoll < 11) return;
  if (ShotRefusedByLineOfSight(w)) {
    SelectAnchor(w, {w.AttackerX, w.AttackerY, w.AttackerCode});
    return;
  }
  ResolveAttack(w, frames, ShotKind::kPlayerOpportunity);
}

bool ShotRefusedByLineOfSight(World& w) {
  w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);
  CheckLineOfSight(w);
  if (w.LosBlocked != 1) return false;
  w.FiredLayer.set(w.AttackerX, w.AttackerY, 0);
  w.LosWasBad = 1;
  w.LastAttackMissed = 0;
  return true;
}

}  // namespace pf
