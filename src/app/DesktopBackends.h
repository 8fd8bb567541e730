#pragma once
// The desktop's composition root: SDL for the window, input, text, pictures and sound, SQLite for
// preferences and the local games service, curl for HTTP.

#include "app/Backends.h"

namespace tr {

Backends buildDesktopBackends(Engine& engine, const Flags& flags);

}  // namespace tr
