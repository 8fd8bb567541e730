#pragma once
// What every framework popup button reports: a press on the framework's bus (CLICKED_BUTTON, for
// host games) and analytics labels (ANALYTIS_RECORD).

#include <string>

namespace InHouseSDK {

class SNativeMobile;

struct SPopupEvents {
    SPopupEvents() = delete;

    static void Clicked(const std::string& button);
    static void Record(const std::string& label);
    // The framework manager's native services, or none (logged, naming `action`).
    static SNativeMobile* Native(const char* action);
    // The framework's language, from the framework manager.
    static bool IsEN();
};

}  // namespace InHouseSDK
