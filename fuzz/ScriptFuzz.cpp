// The headless runner's script parser: any file gives commands or a message naming the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tr::ScriptParse parse = tr::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!parse.error.empty() && parse.error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
}
