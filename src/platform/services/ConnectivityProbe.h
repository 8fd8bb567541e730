#pragma once
// Is the network there? One GET of a quick public address with a time-out, answered later on the
// main thread; a frame never waits for it. The answer comes once, or never if its owner is gone.

#include <functional>
#include <string>

namespace tr {

class Component;

class ConnectivityProbe {
  public:
    // A reserved documentation host that answers any path quickly (a setting).
    static constexpr const char* kDefaultUrl = "https://example.com/";
    static constexpr double kTimeoutSeconds = 3;

    // done(true) for a 2xx answer; done(false) for any error, refusal or no answer within
    // `timeoutSeconds` of game time (a late answer is then ignored). Nothing is called once
    // `owner` is destroyed.
    static void start(Component& owner, std::function<void(bool)> done, const std::string& url = kDefaultUrl,
                      double timeoutSeconds = kTimeoutSeconds);
};

}  // namespace tr
