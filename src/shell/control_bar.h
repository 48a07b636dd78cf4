#pragma once
#include "world/picture_ids.h"
#include "world/world.h"

namespace pf {

// An area of the screen, both edges included.
struct Area {
  int x0, y0, x1, y1;
  bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The buttons of the control bar: what they show and where they take clicks.
enum class ControlButtonId { kEndTurn, kSave, kLoad, kTakeBack };
struct ControlButton {
  ControlButtonId id;
  Pic picture, litPicture;
  int32_t World::*lit;  // which picture shows; none for a button with one picture
  int x, y;             // where the picture is drawn
  Area area;            // where a click takes effect
};

inline constexpr ControlButton kControlButtons[] = {
    {ControlButtonId::kEndTurn, Pic::EndTurn, Pic::EndTurn2, &World::EndTurnLit, 735, 570, {736, 571, 794, 594}},
    {ControlButtonId::kSave, Pic::Saved, Pic::Saved2, &World::SavedLit, 645, 570, {646, 571, 684, 594}},
    {ControlButtonId::kLoad, Pic::Loaded, Pic::Loaded2, &World::LoadedLit, 690, 570, {691, 571, 729, 594}},
    {ControlButtonId::kTakeBack, Pic::Arrow, Pic::Arrow, nullptr, 490, 570, {491, 571, 514, 594}},
};

// The keys of the buttons (the load button's left click; its right click has none).
inline constexpr char kTakeBackKey = 'T';
inline constexpr char kSaveKey = 'S';
inline constexpr char kLoadKey = 'L';
inline constexpr char kEndTurnKey = 'X';
// Beside them: the battle as the last computer turn left it.
inline constexpr char kLoadAutosaveKey = 'A';

constexpr const Area& ControlArea(ControlButtonId id) { return kControlButtons[static_cast<int>(id)].area; }

}  // namespace pf
