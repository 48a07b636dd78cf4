#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// Laying out a program folder from what the game ships, without ever destroying the
// player's work. The folder keeps a record (.pixelfront-layout) of every file it was
// given: the content's hash, and the file's size and time right after it was written.
//
// - A missing file is written.
// - A file that still holds what was last laid out is replaced when the game ships a
//   newer version.
// - A file that differs from what was laid out was changed by the player: it is kept,
//   and reported once for each shipped version it holds back.
// - A file cut short the way a power cut leaves one is damage, not the player's work: it
//   is set aside as <name>.damaged (when it holds anything) and laid out again.
// - The user folder's starting files are written only the first time; after that they
//   are the player's, even when deleted.
// - Saved games, autosaves and every other file the game does not ship are not looked at.
//
// The record of a folder laid out from scratch lists exactly what the game ships, so a
// pristine folder (the build's share/pixelfront, an installed one) serves as the source
// of the players' folders. It only ever lists shipped files, and the files it vouches for
// are on the disk before it is.
constexpr const char* kLayoutRecordName = ".pixelfront-layout";
// A record larger than this (ten times the shipped one) is not read: the folder is
// checked as if it had none, content hashes deciding, and the record made anew.
constexpr size_t kMaxLayoutRecordBytes = size_t{1} << 20;

enum class ShippedOwner : char {
  kGame = 'g',  // pictures, menu, scenario files, the settings file
  kUser = 'u',  // the user folder's starting content
};

struct ShippedFile {
  std::string path;  // relative to the folder, '/'-separated
  ShippedOwner owner = ShippedOwner::kGame;
  // The content: in memory (bytes), or a file of a pristine folder (source).
  std::vector<uint8_t> bytes;
  std::string source;
  uint64_t hash = 0;  // of the content
};

// A damaged file laid out again.
struct RepairedFile {
  std::string path;      // relative to the folder
  std::string setAside;  // where the damaged one was put (relative); empty when it held nothing
};

struct LayoutReport {
  int written = 0;                    // missing, untouched-and-outdated or damaged, and so written
  int unchanged = 0;                  // already as shipped
  int kept = 0;                       // changed by the player and left alone
  std::vector<std::string> newlyKept;  // kept files not reported before
  std::vector<RepairedFile> repaired;  // damaged files laid out again
  bool folderUnusable = false;        // the folder itself cannot be made or opened
};

// 64-bit FNV-1a: tells versions of a file apart (not a defence against anyone).
uint64_t ContentHash(const std::vector<uint8_t>& bytes);

// Lays out dir (creating it) with the shipped files. Returns false with *error naming the
// file and the problem when something cannot be written, synced or renamed; the files
// written before stay recorded once they are on the disk.
bool LayOutFolder(const std::string& dir, const std::vector<ShippedFile>& files, LayoutReport* report,
                  std::string* error);

// What a pristine folder ships: its record, as files to copy from it.
bool ShippedFilesOf(const std::string& dataDir, std::vector<ShippedFile>* files, std::string* error);

// Where the game plays and where it takes its shipped files from.
struct GameFolders {
  std::string program;  // the program folder: everything the game reads and writes
  std::string data;     // the pristine folder it is laid out from; empty when there is none
  std::string problem;  // why no program folder could be chosen
  std::string remedy;   // what the player can do when the program folder cannot be used
};
// exeDir: the folder holding the executable. A game installed in PREFIX/bin takes its
// files from PREFIX/share/pixelfront and plays in the player's own folder,
// $XDG_DATA_HOME/pixelfront (~/.local/share/pixelfront without it); a game anywhere else
// (the build's game/ folder, an unpacked copy) plays in its own folder, laid out from
// ../share/pixelfront when that exists. dirOption (--dir) names the program folder instead.
GameFolders ChooseFolders(const std::string& exeDir, const std::string& dirOption, const char* xdgDataHome,
                          const char* home);

// The message for the player when files were kept: names them and says how to get the
// shipped version back. Empty when nothing newly kept.
std::string KeptFilesMessage(const LayoutReport& report, const std::string& dataDir);
// The message for the player when damaged files were laid out again: names them and
// where the damaged ones went. Empty when nothing was repaired.
std::string RepairedFilesMessage(const LayoutReport& report);
// What the start tells the player about the layout: the failure, the repairs and the
// kept files, in that order. Empty when there is nothing to say.
std::string LayoutMessage(const LayoutReport& report, const std::string& failure, const std::string& dataDir);
// Why the program folder cannot be used (failure: what LayOutFolder said) and what to do
// about it, for the error page: lines parted by line breaks, a blank line between the two.
std::string UnusableFolderMessage(const GameFolders& folders, const std::string& failure);

}  // namespace pf
