#pragma once
// Names, preference keys, file names and numbers that the framework's parts share.

namespace InHouseSDK {

struct SConstant {
    SConstant() = delete;

    static constexpr const char* PLAY_PREF_FIRST_PLAY = "PLAY_PREF_FIRST_PLAY";
    static constexpr const char* PLAY_PREF_SOUND = "PLAY_PREF_SOUND";
    static constexpr const char* PLAY_PREF_MUSIC = "PLAY_PREF_MUSIC";
    static constexpr const char* PLAY_PREF_RATE_APP = "PLAY_PREF_RATE_APP";
    static constexpr const char* PLAY_PREF_SUGGEST = "PLAY_PREF_SUGGEST_";  // followed by a game id
    static constexpr const char* PLAY_PREF_CLEAR_DATA = "PLAY_PREF_CLEAR_DATA";
    static constexpr const char* PLAY_PREF_CLEAR_RATE = "PLAY_PREF_CLEAR_RATE";
    static constexpr const char* PLAY_PREF_OPEN_APP_COUNT = "PLAY_PREF_OPEN_APP_COUNT";
    // The leading blank is part of the stored key; changing it would lose the players' times.
    static constexpr const char* PLAY_PREF_DAILY_TIME = " PLAY_PREF_DAILY_TIME";
    static constexpr const char* PLAY_PREF_DAILY_TIME_VIDEO_ADS = " PLAY_PREF_DAILY_TIME_VIDEO_ADS";

    static constexpr const char* NAME_SDK_CONTAINER = "SDK_CONTAINER";
    static constexpr const char* NAME_SDK_TOAST_MESSAGE = "SDK_TOAST_MESSAGE";
    static constexpr const char* NAME_SDK_SUGGEST_POPUP = "SDK_SUGGEST_POPUP";
    static constexpr const char* NAME_SDK_RATE_POPUP = "SDK_RATE_POPUP";
    static constexpr const char* NAME_SDK_INFO_POPUP = "SDK_INFO_POPUP";
    static constexpr const char* NAME_SDK_FOCRE_POPUP = "SDK_FOCRE_POPUP";
    static constexpr const char* NAME_SDK_REWARD_POPUP = "SDK_REWARD_POPUP";
    static constexpr const char* NAME_SDK_DAILY_REWARD = "SDK_DAILY_REWARD";

    static constexpr float MOVE_DELTA_TOAST = 30.0f;
    static constexpr float TIME_DELTA_TOAST = 1.5f;

    // Joined with PLATFORM_SUFFIX and, for the two downloaded documents, ".json".
    static constexpr const char* NAME_LOCAL_FILE_CONFIG = "config_app_local";
    static constexpr const char* NAME_REMOTE_FILE_CONFIG = "/data/config/config_app_remote";
    static constexpr const char* NAME_REMOTE_FILE_SUGGEST = "/data/config/config_suggest_remote";
    static constexpr const char* PLATFORM_SUFFIX = "-android";
    static constexpr const char* PATH_LOCAL_CONFIG = "InHouseSDK/Files/";  // resource folder

    static constexpr int SUGGEST_LIMIT_DOWNLOAD_RES = 2;

    static constexpr const char* VIDEO_REWARDED_CODE_DAILY = "VIDEO_REWARDED_CODE_DAILY";

    // The two ad networks' keys in the configuration's ad orders (compared trimmed and lower-cased).
    static constexpr const char* ADS_NETWORK_A = "neta";
    static constexpr const char* ADS_NETWORK_B = "netb";
};

}  // namespace InHouseSDK
