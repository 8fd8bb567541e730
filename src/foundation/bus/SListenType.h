#pragma once
// The framework bus's event kinds. Values 0, 1 and 12 are reserved.

#include <cstdint>

namespace InHouseSDK {

enum class SListenType : std::int32_t {
    ADS_CLICKED_ADS = 2,
    ADS_BANNER_LOADED = 3,
    ADS_INTERSITITIAL_SHOW = 4,
    ADS_INTERSITITIAL_CLOSE = 5,
    ADS_VIDEO_SHOWING = 6,
    ADS_VIDEO_FAILED = 7,
    ADS_VIDEO_FINISHED = 8,
    ADS_VIDEO_SKIPED = 9,
    ADS_VIDEO_CLOSED = 10,
    ADS_VIDEO_REWARDED = 11,  // boolean: the reward was earned
    ANALYTIS_RECORD = 13,     // text: an analytics event name
    ANY_ACTION = 14,
    CLICKED_BUTTON = 15,         // text: the button's name
    FINISHED_DAILY_REWARD = 16,  // integer: the reward value claimed
    GAMECENTER_AUTHENTICATED = 17,
};

}  // namespace InHouseSDK
