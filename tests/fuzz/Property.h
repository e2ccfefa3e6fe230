#pragma once
// A fuzz target's property: when it does not hold, the target says which and aborts, so that
// libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace brisk::fuzz {

inline void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace brisk::fuzz
