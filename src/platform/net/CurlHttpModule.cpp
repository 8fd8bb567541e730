// The entry point of the HTTP module: the program reaches libcurl only through it.

#include "platform/net/CurlHttp.h"
#include "platform/net/HttpModule.h"

extern "C" __attribute__((visibility("default"))) void trMakeHttp(tr::MainThreadQueue& queue,
                                                                  std::unique_ptr<tr::Http>& made) {
    made = std::make_unique<tr::CurlHttp>(queue);
}
