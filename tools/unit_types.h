#pragma once
// What each of the 15 unit codes of a side stands for in the generated scenarios: the
// counter's symbol and tag, the name shown on the status line and the usual values.
#include <string>

namespace pf {

enum class UnitKind {
  kHq,
  kInfantry,
  kArmour,
  kAntiTank,
  kArtillery,
  kRecon,
  kMechInfantry,
  kEngineers,
  kMortar,
  kMachineGun,
  kAntiAir,
  kSupply,
  kBunker,
  kGunPit,
  kStrongpoint,
};

// Friendly codes 1..15 follow the order above. The computer's 112..114 never move, so
// they are its three dug-in kinds, and 115 (which moves) is its supply column.
inline UnitKind KindOfCode(int code) {
  if (code >= 1 && code <= 15) return static_cast<UnitKind>(code - 1);
  switch (code) {
    case 112: return UnitKind::kBunker;
    case 113: return UnitKind::kGunPit;
    case 114: return UnitKind::kStrongpoint;
    case 115: return UnitKind::kSupply;
    default: return static_cast<UnitKind>(code >= 101 && code <= 111 ? code - 101 : 1);
  }
}

inline bool IsDugInKind(UnitKind k) {
  return k == UnitKind::kBunker || k == UnitKind::kGunPit || k == UnitKind::kStrongpoint;
}

// Two letters printed under the counter's symbol.
inline const char* KindTag(UnitKind k) {
  static const char* const kTags[] = {"HQ", "IN", "TK", "AT", "GN", "RC", "MI", "EN",
                                      "MT", "MG", "AA", "SU", "BK", "GP", "SP"};
  return kTags[static_cast<int>(k)];
}

// Eleven characters, as the name entry of the editor makes them; the last is a space, so
// the name stays apart from "Strength" on the status line.
inline const char* KindName(UnitKind k, bool friendly) {
  static const char* const kFriendly[] = {"Battle HQ  ", "Rifle Coy  ", "Tank Sqn   ", "AT Guns    ", "Field Guns ",
                                          "Recon Trp  ", "Mech Inf   ", "Engineers  ", "Mortars    ", "MG Platoon ",
                                          "Flak Guns  ", "Supply Col ", "Bunker     ", "Gun Pit    ", "Strong Pt  "};
  static const char* const kEnemy[] = {"Enemy HQ   ", "Grenadiers ", "Hvy Tanks  ", "AT Platoon ", "Howitzers  ",
                                       "Scouts     ", "Motor Inf  ", "Pioneers   ", "Mortar Plt ", "MG Company ",
                                       "AA Battery ", "Supply Col ", "Bunker     ", "Gun Pit    ", "Strong Pt  "};
  return (friendly ? kFriendly : kEnemy)[static_cast<int>(k)];
}

// The 22-character name of a code as the status line shows it, strength value after it.
inline std::string UnitName(int code) {
  return std::string(KindName(KindOfCode(code), code < 100)) + "Strength = ";
}

}  // namespace pf
