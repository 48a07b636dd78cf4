#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The largest file the game reads: well above the largest battle file (ten layers of
// 480,000 cells at eight bytes each), far below what would exhaust memory.
constexpr size_t kMaxReadBytes = size_t{64} << 20;

// Reads a whole file into *bytes. Only a regular file of at most maxBytes is read: a
// named pipe, a device or a folder is refused without waiting on it. On failure returns
// false and says why in *error ("<path>: cannot open (No such file or directory)").
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error,
                   size_t maxBytes = kMaxReadBytes);

// Writes a file so that a crash or a full disk never leaves it half written: the bytes
// go to a temporary file in the same folder, which is flushed, synced and renamed over
// the old file, then the folder is synced. On failure the old file is untouched, the
// temporary is removed, and *error names the file and the problem; a folder that cannot be
// flushed after the rename fails the write too, though the new file is in place ("<path>:
// written, but could not be flushed to disk (...)"). Without syncToDisk
// the file is still replaced in one step, so no reader ever sees it half written, but a
// power cut may lose it: for files that can be made again, where waiting for the disk
// a thousand times would cost more than it saves.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error,
                     bool syncToDisk = true);

bool FileExists(const std::string& path);

// Flushes a folder's entries (a file renamed, made or removed in it) to disk. On failure
// returns false and says why in *error ("<dir>: cannot flush to disk (Input/output
// error)"). A file system that cannot flush a folder at all (it says so with EINVAL) has
// nothing to flush, which is no failure.
bool SyncFolder(const std::string& dir, std::string* error);

// Two files of one folder that belong together (a saved game and its turn file) are
// replaced as one: both are written to temporaries and synced, a record that the pair is
// complete is put down, then both are renamed over the old ones and the record removed.
// A process killed at any moment leaves the old pair or, once the record exists, the new
// one: SettleFilePair, run before every read and write of the pair, finishes the renames
// of a complete pair and drops the temporaries of an incomplete one. A record that cannot
// be finished (a rename refused) is put aside as "<record>.stuck" with the temporaries it
// still names, the whole pair on disk is kept and the slot works again; while the folder
// cannot be written at all, reads take the pair from where the record says it lies.
//
// The folder is locked for the whole of it, so two games writing the same pair take
// turns. A lock another game keeps for kFolderLockWaitMs fails the step with a message
// that another Pixelfront is using the folder, changing nothing. A folder that cannot be
// locked at all (ENOLCK on some network file systems) is written and read without the
// lock, and *warning says so. On failure the old pair is untouched and *error names the
// file and the problem. On success *warning, when given, holds what the player should
// still learn (an interrupted save put aside, the folder not flushed or not locked), or is
// left empty.
//
// A pair may name a companion: a third file that goes with it (a saved game's battle
// statistics), written, recorded and renamed in the same transaction, so that a kill
// leaves the old three or the new three. Unlike the pair's own two it may be missing on
// disk, since pairs saved before it existed have none.
struct FilePair {
  std::string dir, first, second;  // the folder and the two file names in it
  std::string companion = {};      // the companion's name in the folder; empty for none
};
constexpr int kFolderLockWaitMs = 2000;
// `companion` holds the companion's bytes when the pair names one.
bool WriteFilePair(const FilePair& pair, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                   std::string* error, const std::vector<uint8_t>& companion = {}, std::string* warning = nullptr);
// The companion of a pair as a read found it: missing, read whole, or there but unreadable
// (a folder, a named pipe, too large), with the reason naming the file.
struct CompanionRead {
  bool present = false;
  std::vector<uint8_t> bytes;
  std::string error;  // set when present but unreadable
};
// Reads both files of a pair, after settling it, each as ReadWholeFile does. When the pair
// names a companion and `companion` is given, it is read too, of at most companionMaxBytes;
// a companion that is missing or unreadable does not fail the read of the pair.
bool ReadFilePair(const FilePair& pair, std::vector<uint8_t>* first, std::vector<uint8_t>* second,
                  std::string* error, CompanionRead* companion = nullptr, size_t companionMaxBytes = kMaxReadBytes,
                  std::string* warning = nullptr);
// Finishes or drops what an interrupted WriteFilePair left (the caller holds no lock).
bool SettleFilePair(const FilePair& pair, std::string* error, std::string* warning = nullptr);

// The parts of a temporary's name as WriteFileAtomic and WriteFilePair make it,
// "<name>.<process>-<n>.tmp": the file it stands for and the number of the process that
// wrote it. False for any other name.
bool ParseTempName(const std::string& entry, std::string* name, long* pid);
// The first line of a pair's record.
inline constexpr const char* kPairHeader = "pixelfront file pair 1";

// Joins a program-folder path and a relative name with one '/'.
std::string JoinPath(std::string_view dir, std::string_view name);

// Sequential reading over bytes already in memory: the game's read stream.
// Reading past the end yields zeros and marks the reader as short, so a caller
// checks Short() once after decoding a whole structure.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  // A 4-byte little-endian signed integer.
  int32_t ReadInt32() {
    if (size_ - pos_ < 4) {
      short_ = true;
      pos_ = size_;
      return 0;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += 4;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  }
  // n bytes as 8-bit characters.
  std::string ReadChars(size_t n);
  // The next line without its LF and CR.
  std::string ReadTextLine();
  bool StreamAtEnd() const { return pos_ >= size_; }
  bool Short() const { return short_; }
  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool short_ = false;
};

// Sequential writing into memory: the game's write stream, flushed to disk in one
// atomic step by WriteFileAtomic.
class ByteWriter {
 public:
  void WriteInt32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    bytes_.push_back(static_cast<uint8_t>(u));
    bytes_.push_back(static_cast<uint8_t>(u >> 8));
    bytes_.push_back(static_cast<uint8_t>(u >> 16));
    bytes_.push_back(static_cast<uint8_t>(u >> 24));
  }
  void WriteChars(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace pf
