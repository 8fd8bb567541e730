#pragma once
// The game's preference keys and the defaults of a match that nobody has set up yet.

namespace tap_race {

struct Constant {
    static constexpr const char* PLAY_PREF_FIRST_PLAY = "PLAY_PREF_FIRST_PLAY";
    static constexpr const char* PLAY_PREF_TUTORIAL = "PLAY_PREF_TUTORIAL";
    static constexpr const char* PLAY_PREF_PLAYER_NUMB = "PLAY_PREF_PLAYER_NUMB";
    static constexpr const char* PLAY_PREF_TIME = "PLAY_PREF_TIME";
    static constexpr const char* PLAY_PREF_PREVIEW_TUT = "PLAY_PREF_PREVIEW_TUT";
    static constexpr const char* PLAY_PREF_GAME_CENTER = "PLAY_PREF_GAME_CENTER";
    // 1 (the default) when a counted tap buzzes the phone, 0 when the player switched it off.
    static constexpr const char* PLAY_PREF_VIBRATE = "PLAY_PREF_VIBRATE";
    // Followed by the match length in seconds: the top score kept while nobody is signed in.
    static constexpr const char* PLAY_PREF_LEADERBOARD = "PLAY_PREF_LEADERBOARD_";

    static constexpr int DEAULT_TIME = 15;
    static constexpr int DEAULT_PLAYER_NUMB = 2;
};

}  // namespace tap_race
