#include "foundation/bus/SGroupListenter.h"

#include <algorithm>

namespace InHouseSDK {

void SGroupListenter::Attach(const Handler& action) {
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) actions.push_back(action);
}

void SGroupListenter::Detach(const Handler& action) {
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it != actions.end()) actions.erase(it);
}

void SGroupListenter::Broadcast(const Payload& value) {
    // By index and with the length read again each step: the list may grow or shrink under us.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Handler call = actions[i];  // the call may move or free the slot it came from
        call(value);
    }
}

}  // namespace InHouseSDK
