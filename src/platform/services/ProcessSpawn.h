#pragma once
// Starts a program with an argument vector (never through a shell), without waiting for it; the
// child is reaped in the background so it leaves no zombie behind.

#include <string>
#include <vector>

namespace tr {

// argv[0] is looked up on PATH. False, with `error` saying why, when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace tr
