// Stand-in for the combat rules while the combat library is being built on its own branch.
// Compiled only when the build has no `combat` target; it goes away once that lands.
#include <algorithm>
#include <string>

#include "board/line.h"
#include "combat/shots.h"

namespace pf {

int32_t TerrainModifierAt(const Layer& terrain, int x, int y) {
  int32_t tem = 0;
  const int x0 = std::max(0, x - 6), x1 = std::min(799, x + 32);
  const int y0 = std::max(0, y - 6), y1 = std::min(kBoardBottom, y + 32);
  for (int px = x0; px <= x1; ++px)
    for (int py = y0; py <= y1; ++py) TemOfCode(terrain.at(px, py), &tem);
  return tem;
}

int32_t BattleModifier(const World& w, int ax, int ay, int dx, int dy) {
  int64_t m = 0;
  const int64_t armD = w.ArmorLayer.get(dx, dy);
  if (armD > 0) m = w.AntiArmorLayer.get(ax, ay) - armD;
  m += w.ShakenLayer.get(dx, dy) - w.ShakenLayer.get(ax, ay);
  const int64_t sa = w.StrengthLayer.get(ax, ay), sd = w.StrengthLayer.get(dx, dy);
  if (sa >= 2 * sd) ++m;
  if (sa >= 3 * sd) ++m;
  if (sd >= 2 * sa) --m;
  if (sd >= 3 * sa) --m;
  m -= TerrainModifierAt(w.TerrainLayer, dx, dy);
  return Wrap32(m);
}

void RollDice(World& w, Frames& frames, bool friendlyShooter) {
  for (int f = 0; f < 82; ++f) {
    if (f < 21) {
      w.DieWhite1 = w.rng.RollRange(1, 6);
      w.DieRed1 = w.rng.RollRange(1, 6);
      w.DieWhite2 = w.rng.RollRange(1, 6);
      w.DieRed2 = w.rng.RollRange(1, 6);
    }
    frames.Board(friendlyShooter ? BoardVariant::kFriendlyDice : BoardVariant::kComputerDice,
                 [&](Sketch& s) {
                   if (!friendlyShooter) s.Picture(Pic::Ai, 10, 540);
                   s.Picture(Pic::Attack, w.SelX, w.SelY);
                   s.Picture(Pic::Swords, w.TargetX, w.TargetY);
                   s.Counter(w.TargetCode, 240, 570);
                   s.Label("Arm+" + std::to_string(w.ArmorLayer.get(w.TargetX, w.TargetY)), 267, 570);
                   s.Label("Str=" + std::to_string(w.StrengthLayer.get(w.TargetX, w.TargetY)), 267, 585);
                   s.Segment(w.TargetX + 13, w.TargetY + 13, w.AttackerX + 13, w.AttackerY + 13);
                   if (w.DieWhite1 >= 1 && w.DieWhite1 <= 6) s.Picture(DiePic(w.DieWhite1, false), 520, 570);
                   if (w.DieWhite2 >= 1 && w.DieWhite2 <= 6) s.Picture(DiePic(w.DieWhite2, false), 550, 570);
                   if (w.DieRed1 >= 1 && w.DieRed1 <= 6) s.Picture(DiePic(w.DieRed1, true), 580, 570);
                   if (w.DieRed2 >= 1 && w.DieRed2 <= 6) s.Picture(DiePic(w.DieRed2, true), 610, 570);
                 },
                 FrameEnd::kShowAndPause);
  }
}

namespace {

void WriteRow(World& w, ShotKind kind, bool hit, int32_t m) {
  const bool cursor = kind != ShotKind::kPlayerDirect;
  int row = kDirectAttackRow;
  if (cursor) {
    if (w.AttackLogRow < 0 || w.AttackLogRow >= 350) return;
    row = w.AttackLogRow;
  }
  auto& r = w.AttackLog[row];
  const int ax = w.AttackerX, ay = w.AttackerY, dx = w.TargetX, dy = w.TargetY;
  r[1] = w.UnitCodeLayer.get(ax, ay);
  r[2] = w.UnitCodeLayer.get(dx, dy);
  r[3] = w.StrengthLayer.get(ax, ay);
  r[4] = w.StrengthLayer.get(dx, dy);
  r[5] = w.ArmorLayer.get(ax, ay);
  r[6] = w.ArmorLayer.get(dx, dy);
  r[7] = w.AntiArmorLayer.get(ax, ay);
  r[8] = w.AntiArmorLayer.get(dx, dy);
  r[9] = w.ShakenLayer.get(ax, ay);
  r[10] = w.ShakenLayer.get(dx, dy);
  r[11] = w.DefenderTem;
  r[12] = w.DieRed1;
  r[13] = w.DieRed2;
  r[14] = w.DieWhite1;
  r[15] = w.DieWhite2;
  r[16] = m;
  if (kind != ShotKind::kPlayerDirect && (hit || kind != ShotKind::kPlayerOpportunity)) r[17] = hit ? 1 : 0;
  if (cursor) {
    r[30] = dx + 13;
    r[31] = dy + 13;
    r[32] = ax + 13;
    r[33] = ay + 13;
    ++w.AttackLogRow;
  }
}

}  // namespace

void ResolveAttack(World& w, Frames& frames, ShotKind kind) {
  const bool friendly = kind == ShotKind::kPlayerDirect || kind == ShotKind::kPlayerOpportunity;
  w.SelX = w.TargetX;
  w.SelY = w.TargetY;
  w.PlayerAttackResult = 0;
  if (friendly) w.LastAttackOutcome = 0;
  w.HitFlag = 0;
  w.PlayerAttackResult = 2;
  RollDice(w, frames, friendly);
  const int32_t m = BattleModifier(w, w.AttackerX, w.AttackerY, w.TargetX, w.TargetY);
  w.DefenderTem = TerrainModifierAt(w.TerrainLayer, w.TargetX, w.TargetY);
  const int64_t total = friendly ? int64_t{m} + w.DieWhite1 + w.DieWhite2 - w.DieRed1 - w.DieRed2
                                 : int64_t{m} + w.DieRed1 + w.DieRed2 - w.DieWhite1 - w.DieWhite2;
  if (total > 0) {
    w.HitFlag = 1;
    WriteRow(w, kind, true, m);
    if (kind == ShotKind::kPlayerDirect) {
      w.PlayerAttackResult = 1;
      w.LastAttackOutcome = 1;
      ++w.HitsSoFar;
    } else if (!friendly) {
      w.PlayerAttackResult = 1;
      frames.Board(BoardVariant::kComputerAttack, nullptr, FrameEnd::kHidden);
      ++w.CpuHits;
    }
    const int dx = w.TargetX, dy = w.TargetY;
    w.ShakenLayer.set(dx, dy, 2);
    w.StrengthLayer.set(dx, dy, Wrap32(int64_t{w.StrengthLayer.get(dx, dy)} - 1));
    w.LastHitX = dx;
    w.LastHitY = dy;
    if (w.StrengthLayer.get(dx, dy) < 1)
      for (Layer* l : {&w.UnitCodeLayer, &w.StatusLayer, &w.FiredLayer, &w.ArmorLayer, &w.ShakenLayer,
                       &w.MoveLeftLayer, &w.AntiArmorLayer})
        l->set(dx, dy, 0);
    w.SelX = w.TargetX;
    w.SelY = w.TargetY;
    w.SelCode = w.TargetCode;
  } else {
    w.SelX = w.AttackerX;
    w.SelY = w.AttackerY;
    w.SelCode = w.AttackerCode;
    WriteRow(w, kind, false, m);
    w.LastHitX = 0;
    if (kind == ShotKind::kPlayerDirect) {
      w.LastAttackOutcome = 2;
      w.LastAttackMissed = 1;
    }
  }
}

namespace {

void ComputerShot(World& w, Frames& frames, bool opportunity) {
  if (!opportunity) w.FireMode = 0;
  w.AttackerX = w.SelX;
  w.AttackerY = w.SelY;
  w.AttackerCode = w.SelCode;
  if (w.TargetX == 0 && w.TargetY == 0) {
    w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);
    return;
  }
  if (w.FiredLayer.get(w.AttackerX, w.AttackerY) == 1) return;
  if (opportunity) {
    w.OpportunityRoll = w.rng.RollRange(1, 12);
    if (w.OpportunityRoll < 11) return;
  }
  w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);
  const int32_t tx = w.TargetX, ty = w.TargetY, tcode = w.TargetCode;
  frames.Board(BoardVariant::kComputerAttack,
               [&](Sketch& s) {
                 s.Picture(Pic::Ai, 10, 540);
                 s.Picture(Pic::Attack, w.AttackerX, w.AttackerY);
                 s.Counter(tcode, 240, 570);
                 s.Label("Arm+" + std::to_string(w.ArmorLayer.get(tx, ty)), 267, 570);
                 s.Label("Str=" + std::to_string(w.StrengthLayer.get(tx, ty)), 267, 585);
               },
               FrameEnd::kShowAndPause);
  CheckLineOfSight(w);
  if (w.LosBlocked == 1) {
    w.FiredLayer.set(w.AttackerX, w.AttackerY, 0);
    return;
  }
  w.SelX = w.TargetX;
  w.SelY = w.TargetY;
  w.PlayerAttackResult = 0;
  frames.Over(
      [&](Sketch& s) {
        s.Segment(tx + 13, ty + 13, w.AttackerX + 13, w.AttackerY + 13);
        s.Picture(Pic::Swords, tx, ty);
      },
      FrameEnd::kShowAndPause);
  ResolveAttack(w, frames, opportunity ? ShotKind::kComputerOpportunity : ShotKind::kComputerDirect);
}

}  // namespace

void ComputerAttack(World& w, Frames& frames) { ComputerShot(w, frames, false); }
void ComputerOpportunityShot(World& w, Frames& frames) { ComputerShot(w, frames, true); }

void PlayerOpportunityShot(World& w, Frames& frames) {
  w.LosWasBad = 0;
  w.LastAttackMissed = 0;
  w.AttackerX = w.SelX;
  w.AttackerY = w.SelY;
  w.AttackerCode = w.SelCode;
  if ((w.TargetX == 0 && w.TargetY == 0) || w.FiredLayer.get(w.AttackerX, w.AttackerY) == 1) {
    w.SelX = w.SelY = w.SelCode = 0;
    return;
  }
  w.PickX = w.PickY = w.PickCode = 0;
  w.LastHitX = w.LastHitY = 0;
  TakeSnapshot(w);
  w.TurnJustEnded = 0;
  w.OpportunityRoll = w.rng.RollRange(1, 12);
  if (w.OpportunityRoll < 11) return;
  w.FiredLayer.set(w.AttackerX, w.AttackerY, 1);
  CheckLineOfSight(w);
  if (w.LosBlocked == 1) {
    w.SelX = w.AttackerX;
    w.SelY = w.AttackerY;
    w.SelCode = w.AttackerCode;
    w.FiredLayer.set(w.AttackerX, w.AttackerY, 0);
    w.LosWasBad = 1;
    w.LastAttackMissed = 0;
    return;
  }
  ResolveAttack(w, frames, ShotKind::kPlayerOpportunity);
}

namespace {

int32_t PassReach(World& w, int pass, int32_t r) {
  switch (pass) {
    case 1: case 2: case 3: {
      int32_t f = 100;
      if (r > 140) f = 120;
      if (r > 50 && r < 141) f = w.rng.RollRange(r - 40, r);
      if (pass == 1 && r > 19) f = 20;
      if (pass == 2 && r > 50) f = 50;
      return f;
    }
    case 4: {
      int32_t f = 100;
      if (r > 200) f = 160;
      if (r > 50 && r < 141) f = w.rng.RollRange(r - 49, r);
      return f;
    }
    case 5: {
      int32_t f = 100;
      if (r > 300) f = 250 - w.rng.RollRange(1, 40);
      if (r > 50 && r < 141) f = w.rng.RollRange(r - 49, r);
      return f;
    }
    case 6: {
      int32_t f = 100;
      if (r > 50) f = w.rng.RollRange(r - 49, r);
      return f;
    }
    default: {
      int32_t f = r;
      if (r > 50) f = w.rng.RollRange(r - 49, r);
      return f;
    }
  }
}

}  // namespace

void OpportunityFireScan(World& w, Frames& frames, Shooters side) {
  const bool computer = side == Shooters::kComputer;
  w.FireMode = computer ? 1 : 2;
  const int tx0 = std::max(0, w.MoverX - 8), tx1 = std::min(w.MoverX + 8, 799);
  const int ty0 = std::max(0, w.MoverY - 8), ty1 = std::min(w.MoverY + 8, 599);
  const int sx0 = std::max(0, w.MoverX - 150), sx1 = std::min(w.MoverX + 150, 799);
  const int sy0 = std::max(0, w.MoverY - 150), sy1 = std::min(w.MoverY + 150, 599);
  for (int pass = 1; pass <= 7; ++pass) {
    for (int i = tx0; i <= tx1; ++i)
      for (int j = ty0; j <= ty1; ++j) {
        w.SelX = w.SelY = w.SelCode = w.TargetX = w.TargetY = w.TargetCode = 0;
        if (w.UnitCodeLayer.at(i, j) == 0) continue;
        for (int k = sx0; k <= sx1; ++k)
          for (int l = sy0; l <= sy1; ++l) {
            w.SelX = k;
            w.SelY = l;
            w.SelCode = w.UnitCodeLayer.at(k, l);
            w.TargetX = i;
            w.TargetY = j;
            w.TargetCode = w.UnitCodeLayer.at(i, j);
            w.FireRange = PassReach(w, pass, w.MoveLeftLayer.at(k, l));
            const int32_t s = w.SelCode, t = w.TargetCode;
            const bool shooter = computer ? (pass <= 5 ? s >= 100 && s <= 115 : s >= 101 && s <= 115)
                                          : s >= 1 && s <= 15;
            const bool target = computer ? t >= 1 && t <= 15 : (pass <= 5 ? t >= 100 && t <= 115 : t >= 101 && t <= 115);
            const int64_t fr = w.FireRange;
            if (shooter && target && i - fr < k && k < i + fr && j - fr < l && l < j + fr) {
              w.rng.RollRange(1, 5);
              if (w.FiredLayer.at(k, l) == 0 && i == w.MoverX && j == w.MoverY) {
                if (computer) ComputerOpportunityShot(w, frames);
                else PlayerOpportunityShot(w, frames);
              }
            }
          }
      }
  }
  w.ResultsPickPage = 1;
  w.ResultsPage = 0;
  if (w.ShowPickedAttack == 0) w.ResultsPickRow = 0;
  w.ShowPickedAttack = 1;
}

}  // namespace pf
