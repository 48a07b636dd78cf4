/*
 * Turns the text of a scenario source into a ScenarioSource, one line at a time, and loads the 27
 * sources of a folder in menu order. Tokenize splits each line into plain and quoted words, and
 * ParseLine dispatches on the first word. For most statements a Statement walks the remaining
 * words and keeps the first problem it meets, which ParseScenarioSource then prefixes with the
 * file and line number. The six text statements are read from the raw line instead of the words,
 * so their inner spacing survives. After the last line, the parser checks that all six text
 * statements, at least one unit and a turns line were given.
 */
#include "scenario_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "world/codes.h"
#include "platform/files.h"
#include "unit_types.h"

namespace pf {
namespace {

// Inclusive limits of a board point: Point refuses anything outside 0..799 across and 0..565 down.
constexpr int kBoardRight = 799;
constexpr int kBoardLow = 565;

// quoted lets Word, Number and Optional refuse a word that came from double quotes even when its
// text matches, so "at" in quotes is never the keyword at.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "double quotes" keep spaces inside one word, # starts a
// comment outside quotes. Returns false when a quote is left open.
bool Tokenize(const std::string& line, std::vector<Token>* tokens) {
  // Clears first, so the caller can reuse one vector for every line.
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '"') {
      // The closing quote is simply the next quote; nothing escapes it, so a quoted word cannot
      // hold a double quote, and "" gives an empty quoted word.
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      tokens->push_back({line.substr(i + 1, end - i - 1), true});
      i = end + 1;
      continue;
    }
    // A plain word also ends at a # or a quote, so abc"de f" gives the plain word abc and then the
    // quoted word de f.
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '#' &&
           line[end] != '"')
      ++end;
    tokens->push_back({line.substr(i, end - i), false});
    i = end;
  }
  return true;
}

// The text after the statement's keyword, comment and outer spaces removed.
std::string RestOfLine(const std::string& line, const std::string& keyword) {
  // The keyword is the line's first word, so its first occurrence is the one found; e.g. "  goal
  // Hold   the ford # note" leaves "Hold   the ford", with the inner spaces kept and the # cutting
  // the text even though nothing is quoted.
  std::string rest = line.substr(line.find(keyword) + keyword.size());
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) rest.resize(hash);
  const size_t first = rest.find_first_not_of(" \t");
  const size_t last = rest.find_last_not_of(" \t\r");
  // A rest of only spaces gives the empty string, which ParseLine refuses.
  return first == std::string::npos ? "" : rest.substr(first, last - first + 1);
}

bool ParseInt(const std::string& text, int* value) {
  // Seven characters at most keep stoi within int range (9999999 at most); a lone minus, a plus
  // sign and any other non-digit are refused, while leading zeros pass, so "007" gives 7.
  if (text.empty() || text.size() > 7) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
  *value = std::stoi(text);
  return true;
}

bool Printable(const std::string& text) {
  // Only bytes 32..126 pass; bytes above 126 fail whether char is signed or not.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// Reads the words of one statement in order, with messages that name what was expected.
class Statement {
 public:
  // Holds references to the words and to the problem string, so both must outlive the Statement;
  // reading starts at index 1, past the keyword.
  Statement(const std::vector<Token>& tokens, std::string* problem) : tokens_(tokens), problem_(*problem) {}

  // Needs at least one word; ParseScenarioSource skips empty lines before a Statement is built.
  const std::string& keyword() const { return tokens_[0].text; }
  bool AtEnd() const { return at_ >= tokens_.size(); }
  const Token& Peek() const { return tokens_[at_]; }

  // Only the first message is kept; returning false lets a parser write return Fail(...) directly.
  bool Fail(const std::string& message) {
    if (problem_.empty()) problem_ = message;
    return false;
  }

  bool Number(const char* what, int lo, int hi, int* value) {
    if (AtEnd()) return Fail(keyword() + ": " + what + " expected at the end of the line");
    // The word is consumed even when it is refused; e.g. Number("turns", 1, 99) on 120 fails with
    // "turns: turns 120 is outside 1..99".
    const Token& t = tokens_[at_++];
    if (t.quoted || !ParseInt(t.text, value))
      return Fail(keyword() + ": " + what + " must be a whole number, found '" + t.text + "'");
    if (*value < lo || *value > hi)
      return Fail(keyword() + ": " + what + " " + t.text + " is outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    return true;
  }

  bool Word(const char* expected) {
    if (AtEnd()) return Fail(keyword() + ": '" + expected + "' expected at the end of the line");
    const Token& t = tokens_[at_++];
    // Requires an exact plain keyword such as at or str; a quoted word with the same text is
    // refused.
    if (t.quoted || t.text != expected)
      return Fail(keyword() + ": '" + expected + "' expected, found '" + t.text + "'");
    return true;
  }

  bool Quoted(const char* what, std::string* text) {
    if (AtEnd()) return Fail(keyword() + ": " + what + " in \"double quotes\" expected at the end of the line");
    const Token& t = tokens_[at_++];
    // An empty quoted word is accepted here; name and places refuse it themselves.
    if (!t.quoted) return Fail(keyword() + ": " + what + " in \"double quotes\" expected, found '" + t.text + "'");
    if (!Printable(t.text)) return Fail(keyword() + ": " + what + " holds a character the game's font cannot draw");
    *text = t.text;
    return true;
  }

  // A board point "x,y".
  bool Point(SourcePoint* p) {
    if (AtEnd()) return Fail(keyword() + ": a point x,y expected at the end of the line");
    const Token& t = tokens_[at_++];
    // The word is split at its first comma, so "10,20,30" fails because "20,30" is not a number;
    // "-5,10" parses but is then refused as off the board.
    const size_t comma = t.text.find(',');
    if (t.quoted || comma == std::string::npos || !ParseInt(t.text.substr(0, comma), &p->x) ||
        !ParseInt(t.text.substr(comma + 1), &p->y))
      return Fail(keyword() + ": a point x,y expected, found '" + t.text + "'");
    if (p->x < 0 || p->x > kBoardRight || p->y < 0 || p->y > kBoardLow)
      return Fail(keyword() + ": point " + t.text + " lies off the board (x 0..799, y 0..565)");
    return true;
  }

  // All remaining words as points; at least `least` of them.
  bool Points(size_t least, const char* shape, std::vector<SourcePoint>* points) {
    // Reads every remaining word, so a shape's points must close the line and no End is needed
    // after them; points are appended to whatever *points already holds.
    while (!AtEnd()) {
      SourcePoint p;
      if (!Point(&p)) return false;
      points->push_back(p);
    }
    if (points->size() < least)
      return Fail(keyword() + ": " + shape + " needs at least " + std::to_string(least) + " points, found " +
                  std::to_string(points->size()));
    return true;
  }

  bool End() {
    if (!AtEnd()) return Fail(keyword() + ": unexpected '" + tokens_[at_].text + "' at the end of the line");
    return true;
  }

  // An optional trailing word such as "objective".
  bool Optional(const char* word) {
    // Consumes the word only on an exact plain match and reports whether it did; a miss consumes
    // nothing, so a run of these calls accepts the words only in that order.
    if (!AtEnd() && !Peek().quoted && Peek().text == word) {
      ++at_;
      return true;
    }
    return false;
  }

 private:
  const std::vector<Token>& tokens_;
  size_t at_ = 1;
  std::string& problem_;
};

// How a FeatureRules keyword is read: a polyline takes two or more points, a polygon three or
// more, and a point exactly one; sizeLo..sizeHi bound the width or radius when sized is set.
struct ShapeRule {
  FeatureKind kind;
  enum Shape { kPolyline, kPolygon, kPoint } shape;
  bool sized;  // a width or radius before the points
  int sizeLo, sizeHi;
};

const std::map<std::string, ShapeRule>& FeatureRules() {
  // Built once on first use; bridge, railway, town, village, block, hill, mark, area, line and
  // label have their own code in ParseLine.
  static const std::map<std::string, ShapeRule> rules = {
      {"river", {FeatureKind::kRiver, ShapeRule::kPolyline, true, 8, 30}},
      {"stream", {FeatureKind::kStream, ShapeRule::kPolyline, true, 3, 8}},
      {"brook", {FeatureKind::kBrook, ShapeRule::kPolyline, false, 0, 0}},
      {"road", {FeatureKind::kRoad, ShapeRule::kPolyline, false, 0, 0}},
      {"track", {FeatureKind::kTrack, ShapeRule::kPolyline, false, 0, 0}},
      {"ridge", {FeatureKind::kRidge, ShapeRule::kPolyline, false, 0, 0}},
      {"cliff", {FeatureKind::kCliff, ShapeRule::kPolyline, false, 0, 0}},
      {"wall", {FeatureKind::kWall, ShapeRule::kPolyline, false, 0, 0}},
      {"hedge", {FeatureKind::kHedge, ShapeRule::kPolyline, false, 0, 0}},
      {"ditch", {FeatureKind::kDitch, ShapeRule::kPolyline, false, 0, 0}},
      {"wire", {FeatureKind::kWire, ShapeRule::kPolyline, false, 0, 0}},
      {"woods", {FeatureKind::kWoods, ShapeRule::kPolygon, false, 0, 0}},
      {"orchard", {FeatureKind::kOrchard, ShapeRule::kPolygon, false, 0, 0}},
      {"clearing", {FeatureKind::kClearing, ShapeRule::kPolygon, false, 0, 0}},
      {"marsh", {FeatureKind::kMarsh, ShapeRule::kPolygon, false, 0, 0}},
      {"minefield", {FeatureKind::kMinefield, ShapeRule::kPolygon, false, 0, 0}},
      {"wood", {FeatureKind::kWood, ShapeRule::kPoint, true, 8, 120}},
      {"ford", {FeatureKind::kFord, ShapeRule::kPoint, false, 0, 0}},
      {"gap", {FeatureKind::kGap, ShapeRule::kPoint, false, 0, 0}},
      {"depot", {FeatureKind::kDepot, ShapeRule::kPoint, false, 0, 0}},
      {"objective", {FeatureKind::kObjective, ShapeRule::kPoint, false, 0, 0}},
  };
  return rules;
}

bool ParseFeature(Statement& s, const ShapeRule& rule, Feature* f) {
  f->kind = rule.kind;
  // A sized line gives its width before the points, e.g. "river 12 0,300 799,280" with 12 in
  // 8..30; a sized point reads its radius after the point instead, below.
  if (rule.sized && rule.shape != ShapeRule::kPoint && !s.Number("width", rule.sizeLo, rule.sizeHi, &f->size))
    return false;
  switch (rule.shape) {
    case ShapeRule::kPolyline:
      return s.Points(2, "a line", &f->points);
    case ShapeRule::kPolygon:
      return s.Points(3, "an area", &f->points);
    case ShapeRule::kPoint: {
      // A place comes first, then its radius: "wood 120,300 40".
      SourcePoint p;
      if (!s.Point(&p)) return false;
      f->points.push_back(p);
      // An unsized point only has to end the line; for wood the radius must lie in 8..120.
      return (!rule.sized || s.Number("radius", rule.sizeLo, rule.sizeHi, &f->size)) && s.End();
    }
  }
  return false;
}

bool ParseUnit(Statement& s, UnitEntry* u) {
  if (!s.Number("unit code", 1, 115, &u->code)) return false;
  // The first check uses 1..115 so its message names the whole range; this one narrows it to the
  // two bands of 15, so e.g. 50 passes the first check and fails here.
  if (!((u->code >= 1 && u->code <= 15) || (u->code >= 101 && u->code <= 115)))
    return s.Fail("unit: code " + std::to_string(u->code) + " is neither yours (1..15) nor the computer's (101..115)");
  SourcePoint at;
  if (!s.Word("at") || !s.Point(&at)) return false;
  // At the limits 774,541, the anchor leaves 25 columns up to x 798 and 25 rows up to y 565,
  // inside the board.
  if (at.x > 774 || at.y > 541)
    return s.Fail("unit: anchor " + std::to_string(at.x) + "," + std::to_string(at.y) +
                  " puts the counter off the drawn board (anchors x 0..774, y 0..541)");
  u->x = at.x;
  u->y = at.y;
  // The four values come in this fixed order, each after its keyword: str, arm, ap, move.
  if (!s.Word("str") || !s.Number("strength", 1, 99, &u->strength) || !s.Word("arm") ||
      !s.Number("armour", 0, 20, &u->armour) || !s.Word("ap") || !s.Number("anti-armour", 0, 20, &u->antiArmour) ||
      !s.Word("move") || !s.Number("movement", 0, 400, &u->move))
    return false;
  // The shaken and status pairs may come in either order and may repeat, with the later value
  // winning; any other word leaves it to End, which reports it.
  while (!s.AtEnd()) {
    if (s.Optional("shaken")) {
      if (!s.Number("shaken", 0, 2, &u->shaken)) return false;
    } else if (s.Optional("status")) {
      if (!s.Number("status", 0, 3, &u->status)) return false;
    } else {
      return s.End();
    }
  }
  return true;
}

bool ParseName(Statement& s, ScenarioSource* out) {
  int code = 0;
  if (!s.Number("unit code", 1, 115, &code)) return false;
  if (!((code >= 1 && code <= 15) || (code >= 101 && code <= 115)))
    return s.Fail("name: code " + std::to_string(code) + " is neither yours (1..15) nor the computer's (101..115)");
  std::string name;
  if (!s.Quoted("the name", &name) || !s.End()) return false;
  // Ten at most: the eleventh place stays blank, keeping the name apart from the
  // "Strength = " the status line writes right after it.
  if (name.empty() || name.size() > 10)
    return s.Fail("name: \"" + name + "\" has " + std::to_string(name.size()) +
                  " characters; a name has 1 to 10 (the status line adds \"Strength = \" right after it)");
  // Padding fills all eleven places, e.g. "Able" becomes "Able" followed by seven spaces; codes
  // below 100 go to friendlyNames[code - 1] and the others to enemyNames[code - 101].
  name.resize(11, ' ');
  (code < 100 ? out->friendlyNames[code - 1] : out->enemyNames[code - 101]) = name;
  return true;
}

bool ParseMap(Statement& s, ScenarioSource* out) {
  static const std::map<std::string, MapStyle> kStyles = {{"summer", MapStyle::kSummer},
                                                          {"autumn", MapStyle::kAutumn},
                                                          {"winter", MapStyle::kWinter},
                                                          {"heath", MapStyle::kHeath}};
  if (s.AtEnd()) return s.Fail("map: a style (summer, autumn, winter, heath) expected");
  // The style is looked up before it is consumed, so an unknown one can be named in the message;
  // Optional then steps over it.
  const auto it = kStyles.find(s.Peek().text);
  if (it == kStyles.end()) return s.Fail("map: unknown style '" + s.Peek().text + "' (summer, autumn, winter, heath)");
  s.Optional(it->first.c_str());
  out->style = it->second;
  // The seed must follow the style, and nothing may follow the seed.
  return s.Number("seed", 0, 999999, &out->seed) && s.End();
}

bool ParseLine(const std::string& line, const std::vector<Token>& tokens, ScenarioSource* out, std::vector<bool>* seen,
               std::string* problem) {
  Statement s(tokens, problem);
  const std::string& key = s.keyword();
  // A quoted first word is never a keyword, even if its text matches one.
  if (tokens[0].quoted) return s.Fail("a statement starts with a keyword, not with \"" + key + "\"");

  // Text statements: the rest of the line, repeated lines run on.
  static const std::vector<std::string> kTexts = {"title", "level", "setting", "sides", "goal", "ground"};
  // The position in kTexts indexes targets, seen and kRequired alike, so the three lists must keep
  // the same order.
  const auto text = std::find(kTexts.begin(), kTexts.end(), key);
  if (text != kTexts.end()) {
    const size_t which = text - kTexts.begin();
    const std::string rest = RestOfLine(line, key);
    if (rest.empty()) return s.Fail(key + ": text expected after the keyword");
    if (!Printable(rest)) return s.Fail(key + ": the text holds a character the game's font cannot draw");
    std::string* targets[] = {&out->title, &out->level, &out->setting, &out->sides, &out->goal, &out->ground};
    std::string& target = *targets[which];
    // Title and level may be given once; setting, sides, goal and ground may run over several
    // lines, each joined with one space, e.g. "goal Take" then "goal the bridge" gives "Take the
    // bridge".
    if (which <= 1) {
      if ((*seen)[which]) return s.Fail(key + ": given twice");
      if (which == 0 && static_cast<int>(rest.size()) > kMaxTitleLength)
        return s.Fail("title: \"" + rest + "\" has " + std::to_string(rest.size()) + " characters; the menu shows " +
                      std::to_string(kMaxTitleLength));
      if (which == 1 && rest.size() > 16) return s.Fail("level: at most 16 characters");
      target = rest;
    } else {
      target += (target.empty() ? "" : " ") + rest;
    }
    (*seen)[which] = true;
    return true;
  }

  if (key == "map") return ParseMap(s, out);
  if (key == "turns") {
    // A valid count is 1..99, so 0 marks turns as not yet given.
    if (out->turns != 0) return s.Fail("turns: given twice");
    return s.Number("turns", 1, 99, &out->turns) && s.End();
  }
  if (key == "places") {
    if (!out->places.empty()) return s.Fail("places: given twice");
    while (!s.AtEnd()) {
      std::string place;
      if (!s.Quoted("a place", &place)) return false;
      // A place must be non-empty and hold no |.
      if (place.empty() || place.find('|') != std::string::npos)
        return s.Fail("places: \"" + place + "\" is not a place's name (empty, or holding a |)");
      out->places.push_back(place);
    }
    if (out->places.empty()) return s.Fail("places: the places the goal names, each in \"double quotes\", expected");
    return true;
  }
  if (key == "hq") {
    // Nothing refuses a second hq line, so a later one replaces both values.
    if (!s.Word("radius") || !s.Number("radius", 0, 800, &out->hqRadius) || !s.Word("bonus") ||
        !s.Number("bonus", 0, 400, &out->hqBonus))
      return false;
    return s.End();
  }
  if (key == "unit") {
    UnitEntry u;
    if (!ParseUnit(s, &u)) return false;
    out->units.push_back(u);
    return true;
  }
  if (key == "name") return ParseName(s, out);

  // Every feature statement fills this one Feature, which is stored only after the terrain code
  // check at the end.
  Feature f;
  const auto rule = FeatureRules().find(key);
  if (rule != FeatureRules().end()) {
    if (!ParseFeature(s, rule->second, &f)) return false;
  } else if (key == "bridge") {
    f.kind = FeatureKind::kBridge;
    f.points.resize(1);
    if (!s.Point(&f.points[0])) return false;
    // One point, then the optional word blown, which sets flag.
    f.flag = s.Optional("blown");
    if (!s.End()) return false;
  } else if (key == "railway") {
    f.kind = FeatureKind::kRailway;
    // "embankment" may close the line.
    while (!s.AtEnd() && !(f.flag = s.Optional("embankment"))) {
      f.points.emplace_back();
      if (!s.Point(&f.points.back())) return false;
    }
    if (!s.End()) return false;
    if (f.points.size() < 2) return s.Fail("railway: a line needs at least 2 points");
  } else if (key == "town" || key == "village") {
    f.kind = key == "town" ? FeatureKind::kTown : FeatureKind::kVillage;
    f.points.resize(1);
    if (!s.Quoted("its name", &f.name) || !s.Point(&f.points[0]) || !s.Number("radius", 12, 160, &f.size)) return false;
    // objective is checked before label, so objective written after the label point is left for
    // End, which refuses it.
    f.flag = s.Optional("objective");
    // The name goes above the houses unless "label x,y" puts it elsewhere.
    if (s.Optional("label")) {
      f.points.emplace_back();
      if (!s.Point(&f.points.back())) return false;
    }
    if (!s.End()) return false;
  } else if (key == "block") {
    f.kind = FeatureKind::kBlock;
    if (!s.Points(2, "a block (two corners)", &f.points)) return false;
    // Points reads every remaining word, so a third corner shows up here as a count above 2.
    if (f.points.size() != 2) return s.Fail("block: two corners expected, found " + std::to_string(f.points.size()));
  } else if (key == "hill") {
    f.kind = FeatureKind::kHill;
    f.points.resize(1);
    if (!s.Point(&f.points[0]) || !s.Number("radius across", 20, 300, &f.size) ||
        !s.Number("radius down", 20, 300, &f.sizeY) || !s.End())
      return false;
  } else if (key == "mark") {
    f.kind = FeatureKind::kMark;
    // A terrain code first, then one or more points.
    if (!s.Number("terrain code", 1, 999, &f.code) || !s.Points(1, "a mark", &f.points)) return false;
  } else if (key == "area") {
    f.kind = FeatureKind::kArea;
    if (!s.Number("terrain code", 1, 999, &f.code) || !s.Points(3, "an area", &f.points)) return false;
  } else if (key == "line") {
    f.kind = FeatureKind::kLine;
    if (!s.Number("terrain code", 1, 999, &f.code) || !s.Number("width", 1, 40, &f.size) ||
        !s.Points(2, "a line", &f.points))
      return false;
  } else if (key == "label") {
    f.kind = FeatureKind::kLabel;
    f.points.resize(1);
    if (!s.Quoted("the text", &f.name) || !s.Point(&f.points[0]) || !s.End()) return false;
  } else {
    return s.Fail("unknown statement '" + key + "'");
  }
  // Marks, areas and lines must carry a code the game reads: one from kTemZero to kTemMinusTwo,
  // kPenaltyGround, or any code from kFirstWall up; every other code in 1..999 is refused.
  if ((f.kind == FeatureKind::kMark || f.kind == FeatureKind::kArea || f.kind == FeatureKind::kLine) &&
      !((f.code >= kTemZero && f.code <= kTemMinusTwo) || f.code == kPenaltyGround || f.code >= kFirstWall))
    return s.Fail(key + ": terrain code " + std::to_string(f.code) +
                  " means nothing to the game (201..207, 209, walls 300..358, barriers 359..398, sight 400..999)");
  out->features.push_back(std::move(f));
  return true;
}

}  // namespace

bool ParseScenarioSource(const std::string& text, const std::string& file, ScenarioSource* out, std::string* error) {
  *out = ScenarioSource{};
  out->file = file;
  const size_t slash = file.find_last_of('/');
  // The slot index comes from the base name only; it is 0 when the name gives no slot.
  out->index = ScenarioIndexOfFileName(slash == std::string::npos ? file : file.substr(slash + 1));
  // Default names come from each code's kind; name lines then replace them.
  for (int code = 1; code <= 15; ++code) out->friendlyNames[code - 1] = KindName(KindOfCode(code), true);
  for (int code = 101; code <= 115; ++code) out->enemyNames[code - 101] = KindName(KindOfCode(code), false);

  // One flag per kTexts entry, in the same order.
  std::vector<bool> seen(6, false);
  std::vector<Token> tokens;
  int lineNumber = 0;
  size_t at = 0;
  // A text that ends in a newline stops here without an empty last line; without the newline, the
  // last line runs to the end of the text.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Drops the carriage return of a CRLF line ending, so files with either line ending parse
    // alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
    if (!Tokenize(line, &tokens)) {
      *error = where + "a quote is opened and never closed";
      return false;
    }
    if (tokens.empty()) continue;
    std::string problem;
    // Counting before the line lets the one feature or unit a line can add be stamped with its
    // line number for later messages.
    const size_t features = out->features.size();
    const size_t units = out->units.size();
    if (!ParseLine(line, tokens, out, &seen, &problem)) {
      *error = where + problem;
      return false;
    }
    if (out->features.size() > features) out->features.back().line = lineNumber;
    if (out->units.size() > units) out->units.back().line = lineNumber;
  }

  // Same order as kTexts in ParseLine, since seen is indexed by it.
  static const char* const kRequired[] = {"title", "level", "setting", "sides", "goal", "ground"};
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) {
      *error = file + ": no '" + kRequired[i] + "' line; every scenario has a title, a level and a briefing";
      return false;
    }
  if (out->units.empty()) {
    *error = file + ": no units";
    return false;
  }
  if (out->turns == 0) {
    *error = file + ": no 'turns' line; the briefing says how many turns the battle is meant to last";
    return false;
  }
  return true;
}

int ScenarioIndexOfFileName(const std::string& name) {
  // The shortest name accepted is seven characters, "a1-.txt"; e.g. "b4-mill.txt" gives 1*10 + 4 =
  // 14 and "c9-x.txt" 29, so indices ending in 0 never come back.
  if (name.size() < 7 || name.substr(name.size() - 4) != ".txt") return 0;
  const char series = name[0], slot = name[1];
  if (series < 'a' || series > 'c' || slot < '1' || slot > '9' || name[2] != '-') return 0;
  return (series - 'a') * 10 + (slot - '0');
}

bool LoadScenarioSources(const std::string& folder, std::vector<ScenarioSource>* out, std::string* error) {
  // Keyed by slot index, so a second file for a slot is caught and the slots come out in order.
  std::map<int, std::string> files;
  std::error_code ec;
  // With the error_code overload, a folder that cannot be read gives an empty loop and sets ec,
  // which is checked after the loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Any file that is not a .txt is ignored, but a .txt whose name gives no slot stops the load.
    if (entry.path().extension() != ".txt") continue;
    const int index = ScenarioIndexOfFileName(name);
    if (index == 0) {
      *error = JoinPath(folder, name) + ": the name says no menu slot (a1-NAME.txt .. c9-NAME.txt)";
      return false;
    }
    if (files.count(index)) {
      *error = JoinPath(folder, name) + ": slot " + name.substr(0, 2) + " is taken by " + files[index] + " already";
      return false;
    }
    files[index] = name;
  }
  if (ec) {
    *error = folder + ": cannot read the scenario sources (" + ec.message() + ")";
    return false;
  }
  // *out is cleared only once the folder listing has passed its checks.
  out->clear();
  // Walks all 27 slots from a1 to c9 in menu order, index series*10 + slot, so series 2 slot 3 is
  // c3, index 23; a missing slot, or the first read or parse failure, stops the load with its
  // message.
  for (int series = 0; series < 3; ++series)
    for (int slot = 1; slot <= 9; ++slot) {
      const int index = series * 10 + slot;
      if (!files.count(index)) {
        *error = folder + ": no source for menu slot " + std::string(1, static_cast<char>('a' + series)) +
                 std::to_string(slot) + " (" + std::string(1, static_cast<char>('a' + series)) + std::to_string(slot) +
                 "-NAME.txt)";
        return false;
      }
      const std::string path = JoinPath(folder, files[index]);
      std::vector<uint8_t> bytes;
      if (!ReadWholeFile(path, &bytes, error)) return false;
      ScenarioSource source;
      if (!ParseScenarioSource(std::string(bytes.begin(), bytes.end()), path, &source, error)) return false;
      out->push_back(std::move(source));
    }
  return true;
}

}  // namespace pf
