#pragma once
// The strip a simulated network shows for a banner (node "SIM_AD_BANNER"), at one of the banner
// positions, with the network's name and the ad-unit id. Touches outside the strip go through.

#include <string>

namespace tr {

class Engine;
class GameObject;

enum class SimBannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

namespace sim_ads {

inline constexpr int kBannerSortOrder = 31000;

GameObject& banner(Engine& engine, const std::string& network, const std::string& unit, SimBannerPlace place);

}  // namespace sim_ads
}  // namespace tr
