// Writes the fuzzer's starting files into the folder given.
#include <cstdio>

#include "seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  for (const auto& [name, bytes] : pf::fuzz::SeedFiles()) {
    std::string error;
    if (!pf::WriteFileAtomic(pf::JoinPath(argv[1], name), bytes, &error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
