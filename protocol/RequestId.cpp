#include "protocol/RequestId.h"

namespace brisk::protocol {
namespace {

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

bool IsWellFormedRequestId(std::string_view id) {
  if (id.size() != kRequestIdLength) return false;
  for (char c : id) {
    if (SextetOf(c) < 0) return false;
  }
  // 16 bytes fill 21 characters and 2 bits of the last; its low 4 bits are zero in a canonical id.
  return (SextetOf(id.back()) & 0x0f) == 0;
}

}  // namespace brisk::protocol
