/*
 * Turns a parsed scenario source into a playable World, the board picture and the menu's
 * description panel, refusing at the first problem with a message that names the file.
 * CompileScenario clears every layer, paints the terrain codes and checks that each mark survived
 * the painting. It then places units on that terrain and requires an HQ, an enemy unit and an
 * objective cell before copying settings and names. The panel checks run last: each goal place
 * must be labelled on the map and the banner must fit, then BriefWords and Wrap lay out the
 * briefing for DrawScenarioInfo. Each check writes *error and returns false.
 */
#include "scenario_compile.h"

#include <algorithm>
#include <cctype>

#include "shell/battle_goal.h"
#include "world/codes.h"
#include "art.h"
#include "battle_maps.h"

namespace pf {
namespace {

std::string Where(const ScenarioSource& s, int line) { return s.file + ":" + std::to_string(line) + ": "; }

std::string XY(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Walls are tested first, so a code that is also a barrier or sight block reads as a wall.
std::string CodeMeaning(int32_t code) {
  if (IsWall(code)) return "a wall";
  if (IsBarrier(code)) return "a barrier";
  if (IsSightBlock(code)) return "a sight block";
  return "marker " + std::to_string(code);
}

// Marks and objectives go exactly where the author wrote them, or not at all.
bool CheckPlacedMarks(const ScenarioSource& s, const Layer& terrain, std::string* error) {
  for (const Feature& f : s.features) {
    int code = 0;
    if (f.kind == FeatureKind::kObjective) code = kObjective;
    // A town or village that carries the flag places an objective at its first point.
    if ((f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage) && f.flag) code = kObjective;
    if (f.kind == FeatureKind::kMark) code = f.code;
    if (code == 0) continue;
    // A town's second point only places its name.
    const size_t placed = f.kind == FeatureKind::kMark ? f.points.size() : 1;
    for (size_t i = 0; i < placed; ++i) {
      const SourcePoint& p = f.points[i];
      const int32_t found = terrain.at(p.x, p.y);
      // A later feature painted over this cell, so the mark would no longer be on the board.
      if (found != code) {
        *error = Where(s, f.line) + "the marker " + std::to_string(code) + " at " + XY(p.x, p.y) + " falls on " +
                 CodeMeaning(found) + " laid there by another feature";
        return false;
      }
    }
  }
  return true;
}

bool PlaceUnits(const ScenarioSource& s, World& w, std::string* error) {
  for (size_t i = 0; i < s.units.size(); ++i) {
    const UnitEntry& u = s.units[i];
    const std::string where = Where(s, u.line) + "unit " + std::to_string(u.code) + " at " + XY(u.x, u.y) + ": ";
    // Each unit is compared with every earlier one; counters overlap when the anchors are within
    // 24 on both axes. For example (100,100) and (124,130) pass because y differs by 30, while
    // (100,100) and (124,124) fail.
    for (size_t j = 0; j < i; ++j) {
      const UnitEntry& o = s.units[j];
      if (std::abs(o.x - u.x) < 25 && std::abs(o.y - u.y) < 25) {
        *error = where + "its counter overlaps the counter of line " + std::to_string(o.line) +
                 " (anchors at least 25 apart on one axis)";
        return false;
      }
    }
    // The whole 25 by 25 counter, measured from its anchor, must be free of walls and barriers.
    for (int x = u.x; x < u.x + 25; ++x)
      for (int y = u.y; y < u.y + 25; ++y) {
        const int32_t t = w.TerrainLayer.at(x, y);
        if (IsWall(t) || IsBarrier(t)) {
          *error = where + "its counter lies on " + CodeMeaning(t) + " at " + XY(x, y);
          return false;
        }
      }
    // A centre on a sight block would neither see nor be seen; walls are tested around it.
    for (int x = u.x + 12; x <= u.x + 14; ++x)
      for (int y = u.y + 12; y <= u.y + 14; ++y)
        if (IsSightBlock(w.TerrainLayer.at(x, y))) {
          *error = where + "its centre lies on a sight block at " + XY(x, y);
          return false;
        }
    // Every attribute is stored at the anchor cell alone, and movement starts full, with the move
    // left equal to the full move.
    w.UnitCodeLayer.Write(u.x, u.y) = u.code;
    w.StrengthLayer.Write(u.x, u.y) = u.strength;
    w.ArmorLayer.Write(u.x, u.y) = u.armour;
    w.AntiArmorLayer.Write(u.x, u.y) = u.antiArmour;
    w.MoveLeftLayer.Write(u.x, u.y) = u.move;
    w.MoveFullLayer.Write(u.x, u.y) = u.move;
    w.ShakenLayer.Write(u.x, u.y) = u.shaken;
    w.StatusLayer.Write(u.x, u.y) = u.status;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The description panel: slot and title, level and forces, then the briefing with each
// part led by its name in gold.

constexpr int kInfoWidth = 760;
constexpr int kInfoHeight = 100;
constexpr int kBriefLines = 5;
constexpr size_t kBriefColumns = 92;

constexpr uint32_t kPanel = art::Rgb(0x16, 0x20, 0x2C);
constexpr uint32_t kGold = art::Rgb(0xF0, 0xD8, 0x90);
constexpr uint32_t kFrame = art::Rgb(0xC8, 0xA0, 0x40);
constexpr uint32_t kBody = art::Rgb(0xE8, 0xE8, 0xE0);
constexpr uint32_t kQuiet = art::Rgb(0xA8, 0xB8, 0xCC);

struct Word {
  std::string text;
  bool heading;
};

// Splits each part on single spaces behind its heading, so every result holds three headings. A
// run of spaces gives empty pieces that the end > at test drops: "a  b" yields "a" and "b".
std::vector<Word> BriefWords(const ScenarioSource& s) {
  std::vector<Word> words;
  const std::pair<const char*, const std::string*> parts[] = {
      {"Setting:", &s.setting}, {"Sides:", &s.sides}, {"Ground:", &s.ground}};
  for (const auto& [heading, text] : parts) {
    words.push_back({heading, true});
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find(' ', at);
      if (end == std::string::npos) end = text->size();
      if (end > at) words.push_back({text->substr(at, end - at), false});
      at = end + 1;
    }
  }
  return words;
}

// Lines of words, none wider than the panel; a heading never ends a line.
std::vector<std::vector<Word>> Wrap(const std::vector<Word>& words) {
  // Starts with one line, so the result is never empty.
  std::vector<std::vector<Word>> lines(1);
  size_t used = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    size_t need = words[i].text.size() + (used ? 1 : 0);
    // Reserves room for the word after a heading so that the pair breaks together. With 85 columns
    // used, "Sides:" before "Two" needs 1+6+1+3=11, reaching 96 > 92, so it breaks; alone it would
    // need 7 and fit at exactly 92.
    if (words[i].heading && i + 1 < words.size()) need += 1 + words[i + 1].text.size();
    // The first word on a line never breaks, whatever its width; DrawScenarioInfo refuses
    // over-wide words before calling Wrap.
    if (used && used + need > kBriefColumns) {
      lines.emplace_back();
      used = 0;
    }
    // The count grows by the word itself only; the lookahead served just the break test.
    used += words[i].text.size() + (used ? 1 : 0);
    lines.back().push_back(words[i]);
  }
  return lines;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A place's name as the map and the goal may each write it: "the Crossway" is the
// village labelled "Crossway".
std::string PlaceKey(const std::string& name) {
  // Lowercased first, so "The Crossway" and "the Crossway" both become "crossway".
  std::string key;
  for (const char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key.starts_with("the ") ? key.substr(4) : key;
}

// Every place the goal names has its name on the map, where the player can find it, and
// the banner that names them fits across the board.
bool CheckGoalPlaces(const ScenarioSource& s, std::string* error) {
  if (s.places.empty()) {
    *error = s.file + ": no 'places' line; the banner at the goal's turn names the places the goal is about";
    return false;
  }
  for (const std::string& place : s.places) {
    // Only towns, villages and labels count as names on the map, compared through PlaceKey.
    const bool labelled = std::any_of(s.features.begin(), s.features.end(), [&](const Feature& f) {
      const bool named =
          f.kind == FeatureKind::kTown || f.kind == FeatureKind::kVillage || f.kind == FeatureKind::kLabel;
      return named && PlaceKey(f.name) == PlaceKey(place);
    });
    if (!labelled) {
      *error = s.file + ": places: \"" + place + "\" has no name on the map; give it a town, a village or 'label \"" +
               place + "\" x,y'";
      return false;
    }
  }
  // The banner is measured in its met form, built from the turns and the places.
  const std::string banner = GoalOutcomeText(ScenarioGoal{s.turns, s.places}, GoalOutcome::kMet);
  if (banner.size() > kGoalBannerColumns) {
    *error = s.file + ": places: the banner \"" + banner + "\" needs " + std::to_string(banner.size()) +
             " characters; it holds " + std::to_string(kGoalBannerColumns);
    return false;
  }
  return true;
}

}  // namespace

bool DrawScenarioInfo(const ScenarioSource& s, Picture* info, std::string* error) {
  // The goal stands on a line of its own, with the turns the battle is meant to last.
  const std::string goalHeading = "Goal (" + std::to_string(s.turns) + " turns):";
  // For example 12 turns gives "Goal (12 turns):", 16 characters, which leaves 75 for the goal
  // after the space.
  if (goalHeading.size() + 1 + s.goal.size() > kBriefColumns) {
    *error = s.file + ": the goal and its turns need " + std::to_string(goalHeading.size() + 1 + s.goal.size()) +
             " characters; the menu's panel gives it one line of " + std::to_string(kBriefColumns);
    return false;
  }
  const std::vector<Word> words = BriefWords(s);
  // A single word wider than the panel could never be wrapped, so it is refused before Wrap runs.
  for (const Word& w : words)
    if (w.text.size() > kBriefColumns) {
      *error = s.file + ": the briefing holds a word of " + std::to_string(w.text.size()) +
               " characters, wider than the menu's panel";
      return false;
    }
  const std::vector<std::vector<Word>> lines = Wrap(words);
  // One of the five lines goes to the goal, which leaves four for the briefing.
  if (static_cast<int>(lines.size()) > kBriefLines - 1) {
    *error = s.file + ": the briefing (setting, sides, ground) needs " + std::to_string(lines.size()) +
             " lines of " + std::to_string(kBriefColumns) + " characters; the menu's panel holds " +
             std::to_string(kBriefLines - 1) + " below the goal";
    return false;
  }
  int friendly = 0, enemy = 0;
  // Units with codes below 100 count as friendly and all others as enemy, for the forces text
  // only.
  for (const UnitEntry& u : s.units) (u.code < 100 ? friendly : enemy)++;

  Picture p = art::Blank(kInfoWidth, kInfoHeight, kPanel);
  art::FrameRect(p, 0, 0, kInfoWidth, kInfoHeight, kFrame, 2);
  art::Text(p, SlotLabel(s.index) + "  " + s.title, 14, 2, kGold, 2);
  const std::string level = Upper(s.level);
  const std::string forces = std::to_string(friendly) + " units against " + std::to_string(enemy);
  // Level and forces are right-aligned 14 pixels in from the right edge.
  art::Text(p, level, kInfoWidth - 14 - art::TextWidth(level), 3, kGold);
  art::Text(p, forces, kInfoWidth - 14 - art::TextWidth(forces), 18, kQuiet);
  // Glyphs leave their top two and bottom row empty, so 13-pixel lines still read apart.
  int y = 31;
  art::Text(p, goalHeading, 14, y, kGold);
  art::Text(p, s.goal, 14 + art::TextWidth(goalHeading + " "), y, kBody);
  // Briefing lines start at 44 and step by 13, so the fourth sits at 83 inside the 100-pixel
  // panel.
  y += 13;
  for (const auto& line : lines) {
    int x = 14;
    for (const Word& word : line) {
      art::Text(p, word.text, x, y, word.heading ? kGold : kBody);
      x += art::TextWidth(word.text + " ");
    }
    y += 13;
  }
  *info = std::move(p);
  return true;
}

bool CompileScenario(const ScenarioSource& s, World* w, Picture* board, Picture* info, std::string* error) {
  // Every layer is zeroed first, so nothing from a previously loaded scenario survives into this
  // one.
  for (Layer* layer : w->FileOrderLayers()) layer->Fill(0);
  PaintTerrainCodes(s, w->TerrainLayer);
  // Terrain must be painted before both checks: marks are read back from it, and units test walls,
  // barriers and sight blocks on it. Units are not placed at all if a mark fails.
  if (!CheckPlacedMarks(s, w->TerrainLayer, error) || !PlaceUnits(s, *w, error)) return false;
  if (std::none_of(s.units.begin(), s.units.end(), [](const UnitEntry& u) { return u.code == 1; })) {
    *error = s.file + ": no HQ: every scenario gives you a unit of code 1";
    return false;
  }
  if (std::none_of(s.units.begin(), s.units.end(), [](const UnitEntry& u) { return u.code > 100; })) {
    *error = s.file + ": no enemy units";
    return false;
  }
  bool objective = false;
  // The scan stops at the first objective cell and covers rows 0 through kBoardBottom only.
  for (int x = 0; x < kLayerWidth && !objective; ++x)
    for (int y = 0; y <= kBoardBottom && !objective; ++y) objective = w->TerrainLayer.at(x, y) == kObjective;
  if (!objective) {
    *error = s.file + ": no objective: write 'objective x,y' or a town or village with 'objective'";
    return false;
  }
  w->HqRadius = s.hqRadius;
  w->HqBonus = s.hqBonus;
  for (int i = 0; i < kNamesPerSide; ++i) {
    // Each name is stored with "Strength = " appended.
    w->FriendlyNames[i] = s.friendlyNames[i] + "Strength = ";
    w->EnemyNames[i] = s.enemyNames[i] + "Strength = ";
  }
  // These run after the world is filled, so on a failure here *w already holds the scenario while
  // board and info are left untouched.
  if (!CheckGoalPlaces(s, error) || !DrawScenarioInfo(s, info, error)) return false;
  *board = DrawBattleMap(s);
  return true;
}

}  // namespace pf
