/*
 * Creates a uniquely named folder under the system temporary folder, copies a program folder into
 * it with symbolic links kept as links, and deletes the copy when the object goes.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace pf {

ScratchFolder::ScratchFolder(const std::string& from) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "pixelfront-play-XXXXXX").string();
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    error_ = pattern + ": cannot make a scratch folder";
    return;
  }
  dir_ = name.data();
  if (!fs::is_directory(from, ec)) {
    error_ = from + ": no such program folder";
    return;
  }
  fs::copy(from, dir_, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) error_ = from + ": cannot copy it to " + dir_ + " (" + ec.message() + ")";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace pf
