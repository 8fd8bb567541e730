#pragma once
// The desktop's HTTP client lives in a module of its own, loaded off the main thread so the
// program's start does not wait for its libraries: the module and the program agree here on its
// file and entry point.

#include <memory>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Http.h"

namespace tr {

constexpr const char* kHttpModuleFile = "libtr_http_curl.so";
constexpr const char* kHttpModuleEntry = "trMakeHttp";
using HttpModuleEntry = void (*)(MainThreadQueue& queue, std::unique_ptr<Http>& made);

// Http whose module loads on a thread of its own from now on; requests made meanwhile wait for
// it, and fail (through QUEUE, which must outlive the answer) when the module is missing.
std::unique_ptr<Http> makeModuleHttp(MainThreadQueue& queue);

}  // namespace tr
