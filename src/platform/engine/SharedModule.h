#pragma once
// Backends whose libraries are heavy to load live in shared modules of our own, loaded when first
// needed instead of at program start. A loaded module stays until the program ends: its libraries
// keep threads and exit handlers that must not outlive their code.

#include <string>

namespace tr {

// The entry point ENTRY of the module FILE (e.g. "libtr_http_curl.so"), looked for beside the
// program and then in the build's module folder; null when either is missing or the module does not
// load (said in the log the first time). Any thread.
void* moduleEntry(const std::string& file, const char* entry);

}  // namespace tr
