#include "platform/services/ConnectivityProbe.h"

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace tr {

void ConnectivityProbe::start(Component& owner, std::function<void(bool)> done, const std::string& url,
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
    // The client's own time-out may be looser, or the client may never answer: this one holds.
    owner.delay(timeoutSeconds, [state] { state->finish(false); });
    owner.engine().http().get(url, timeoutSeconds, [state](const HttpResponse& r) { state->finish(r.ok); });
}

}  // namespace tr
