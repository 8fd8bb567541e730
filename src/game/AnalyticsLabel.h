#pragma once
// Sends one of the game's analytics labels ("over_again", "choose_time_30") on the framework's bus as
// ANALYTIS_RECORD, where the analytics manager turns it into an event.

#include <string>

namespace tap_race {

void recordAnalyticsLabel(const std::string& label);

}  // namespace tap_race
