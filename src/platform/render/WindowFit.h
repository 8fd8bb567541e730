#pragma once
// The size a window opens at: the game's size when the display's usable area holds it, else that
// size scaled down to fit, keeping its shape.

#include "platform/render/Size.h"

namespace tr {

// WANTED as it is when it fits inside USABLE (or USABLE is unknown: a side of 0 or less); else the
// largest size of WANTED's shape that fits, in whole pixels, at least 1x1.
Size fitWindowInside(Size wanted, Size usable);

}  // namespace tr
