#include <gtest/gtest.h>

#include <filesystem>

#include "loaders_harness.h"
#include "seeds.h"

namespace pf {
namespace {

// Every input the fuzzer ever crashed on is kept in tests/fuzz/regressions and replayed
// here through the same checks on every build, with the fuzzer's starting files.
TEST(FuzzRegressions, KeptCrashInputsAndSeedsPassTheLoaderChecks) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PF_SOURCE_DIR "/tests/fuzz/regressions")) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(entry.path(), &bytes, &error)) << error;
    SCOPED_TRACE(entry.path().string());
    fuzz::RunLoaders(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 0);  // at least the folder's README
  for (const auto& [name, bytes] : fuzz::SeedFiles()) {
    SCOPED_TRACE(name);
    fuzz::RunLoaders(bytes.data(), bytes.size());
  }
}

}  // namespace
}  // namespace pf
