#pragma once
#include <string>

namespace pf {

// A throwaway copy of a program folder, removed when it goes: replays and tests play in
// one, so that whatever the game writes (saves, autosaves, settings) never reaches the
// folder it was copied from.
class ScratchFolder {
 public:
  // Copies `from` into a new folder under the system's temporary folder. On failure
  // Ok() is false and Error() says why.
  explicit ScratchFolder(const std::string& from);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  std::string error_;
};

}  // namespace pf
