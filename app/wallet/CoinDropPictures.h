#pragma once
// The pictures of the coin-drop screen, drawn in code so that the game needs no picture files: the
// reward icons shown in the popup and the confetti pieces thrown when a reward is claimed.

#include "platform/Image.h"

namespace brisk::app::wallet {

// A gold coin with a rim and a mark, `size` pixels square.
platform::ImagePtr MakeCoinPicture(int size = 256);
// A gold ticket with a notch in each side and a stub line, about 7:5.
platform::ImagePtr MakeTicketPicture(int width = 280, int height = 200);
// A small round confetti piece, near white so that the effect's tints colour it.
platform::ImagePtr MakeCoinConfetti(int size = 48);
// A small star-shaped confetti piece, near white, for ticket prizes.
platform::ImagePtr MakeStarConfetti(int size = 56);

}  // namespace brisk::app::wallet
