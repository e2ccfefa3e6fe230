/*
 * Turns a sound effect into its fixed lower-case name; a value outside the enumerators falls past
 * the switch and gives "unknown".
 */
#include "engine/Sound.h"

namespace brisk::engine {

std::string_view SoundEffectName(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::kPegHit:
      return "peg hit";
    case SoundEffect::kLanding:
      return "landing";
    case SoundEffect::kClaim:
      return "claim";
    case SoundEffect::kWin:
      return "win";
    case SoundEffect::kPurchase:
      return "purchase";
  }
  return "unknown";
}

}  // namespace brisk::engine
