#include "platform/services/ConnectivityProbe.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

// A page can only read answers from its own site, so the probe asks the page's own server for a
// small file the offline copy never answers; a browser that knows it is offline is believed at once.

namespace tr {
namespace {

EM_JS(int, trBrowserOnline, (), {
    return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

// An address on the page's own site that no cache answers.
EM_JS(char*, trOwnProbeUrl, (), {
    if (typeof location === "undefined") return 0;
    return allocateUTF8(new URL("ping.txt?t=" + Date.now(), location.href).href);
});

}  // namespace

void ConnectivityProbe::start(Component& owner, std::function<void(bool)> done, const std::string&,
                              double timeoutSeconds) {
    struct State {
        Handle<Component> owner;
        std::function<void(bool)> done;
        bool answered = false;
        void finish(bool online) {
            if (answered) return;
            answered = true;
            if (owner && done) done(online);
        }
    };
    auto state = std::make_shared<State>();
    state->owner = &owner;
    state->done = std::move(done);
    owner.delay(timeoutSeconds, [state] { state->finish(false); });
    std::unique_ptr<char, decltype(&std::free)> url(trBrowserOnline() ? trOwnProbeUrl() : nullptr, &std::free);
    if (!url) {
        owner.delay(0, [state] { state->finish(false); });
        return;
    }
    owner.engine().http().get(url.get(), timeoutSeconds, [state](const HttpResponse& r) { state->finish(r.ok); });
}

}  // namespace tr
