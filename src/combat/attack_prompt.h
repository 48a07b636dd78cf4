#pragma once
#include <cstdint>
#include <string>

#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The attack of the selected unit on the target picked under the pointer: the prompt,
// then on the tick a snapshot, the fired mark, the line of sight and the dice.
void PlayerAttack(World& w, Frames& frames);
// The pop-up at the pointer; runs until the tick (PromptChoice 1) or the cross (2).
void AttackPrompt(World& w, Frames& frames);
// One frame of the open prompt: the keys, the board, the click, the pop-up. True when the
// tick or the cross has been clicked.
bool AttackPromptFrame(World& w, Frames& frames);
// The next enemy counter after (PickX, PickY) in scan order, forwards or backwards, that
// lies within 35 pixels of both that counter and the prompt; PickX/PickY/PickCode, all 0
// when there is none.
void CycleTargetForward(World& w);
void CycleTargetBackward(World& w);

// The chance, in whole percent, that a shot with battle modifier m hits: the share of the
// 1296 throws of two white and two red dice with m + white - red above 0. Only a certain
// hit shows 100 and only a hopeless shot 0.
int HitChancePercent(int32_t m);
// The chance as the prompt shows it: "42%", and "0%" when the line of sight is blocked.
std::string HitChanceText(int32_t m, bool sightBlocked);

}  // namespace pf
