/*
 * Keeps the signed-in player, the best scores and the achievement progress in memory, and rewrites
 * the whole set as one JSON document after a change. Opening loads the entry into the Impl, whose
 * key then decides what write does: with an empty key it succeeds without storing anything. Score
 * and progress reports compare with the held value first and write only an improvement, while the
 * queries read the maps alone and never touch storage.
 */
#include "platform/services/LeaderboardDb.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/files/WebStorage.h"

// In the browser the local games service keeps its data as one JSON entry of local storage named
// after the file the desktop would use, written after every change. An entry that cannot be read
// is kept aside under a ".damaged-TIME" name and a fresh one started.

namespace tr {
namespace fs = std::filesystem;

namespace {

struct Score {
    std::int64_t value = 0;
    // When the score was reached, as given by the caller. The smaller time wins a tie in
    // loadScores; the larger one picks the board in latestBoard.
    std::int64_t achieved = 0;
};

using Json = nlohmann::json;

}  // namespace

struct LeaderboardDb::Impl {
    std::string key;  // empty: kept in memory only
    std::optional<std::string> player;
    std::map<std::string, std::map<std::string, Score>> scores;         // board -> player -> score
    std::map<std::string, std::map<std::string, double>> achievements;  // player -> id -> progress

    // Fills the maps from TEXT, or leaves them empty and returns false. A missing list counts as
    // an empty one, and a "player" that is not a string is passed over, but a score or achievement
    // with a missing or mistyped field fails the whole document.
    bool read(const std::string& text) {
        // The last argument turns parse exceptions off; broken text then gives a discarded value,
        // which the object check below turns away.
        Json doc = Json::parse(text, nullptr, false);
        if (!doc.is_object()) return false;
        try {
            if (doc.contains("player") && doc["player"].is_string())
                player = doc["player"].get<std::string>();
            for (auto& s : doc.value("scores", Json::array()))
                scores[s.at("board").get<std::string>()][s.at("player").get<std::string>()] =
                    Score{s.at("value").get<std::int64_t>(), s.at("achieved").get<std::int64_t>()};
            for (auto& a : doc.value("achievements", Json::array()))
                achievements[a.at("player").get<std::string>()][a.at("id").get<std::string>()] =
                    a.at("progress").get<double>();
        } catch (const Json::exception&) {
            // Entries read before the bad one are dropped as well, so a fresh start does not carry
            // half of a damaged document.
            player.reset(), scores.clear(), achievements.clear();
            return false;
        }
        return true;
    }

    // Stores everything, not just the change. WHAT completes the log sentence "cannot ... in KEY";
    // on failure the maps keep the change, so it still counts until the page is left.
    bool write(std::string_view what) const {
        if (key.empty()) return true;
        Json doc = {{"scores", Json::array()}, {"achievements", Json::array()}};
        if (player) doc["player"] = *player;
        for (auto& [board, players] : scores)
            for (auto& [name, score] : players)
                doc["scores"].push_back({{"board", board},
                                         {"player", name},
                                         {"value", score.value},
                                         {"achieved", score.achieved}});
        for (auto& [name, ids] : achievements)
            for (auto& [id, progress] : ids)
                doc["achievements"].push_back({{"player", name}, {"id", id}, {"progress", progress}});
        // The replace handler puts a substitute character for invalid UTF-8 in a name, where the
        // default handler would make dump throw.
        if (WebStorage::set(key, doc.dump(-1, ' ', false, Json::error_handler_t::replace))) return true;
        Log::error("games: cannot " + std::string(what) + " in " + key + "; it is kept for this visit only");
        return false;
    }
};

namespace {

// Gives back a usable Impl in each case; what differs is whether its key is set, and so whether
// later changes are stored.
std::unique_ptr<LeaderboardDb::Impl> openEntry(const fs::path& folder) {
    auto impl = std::make_unique<LeaderboardDb::Impl>();
    if (!WebStorage::available()) {
        Log::error("games: the browser keeps no local storage; keeping sign-in and scores for this visit");
        return impl;
    }
    impl->key = (folder / kLeaderboardsFileName).string();
    auto text = WebStorage::get(impl->key);
    // No entry yet is an ordinary first start: the key stays set and the first change creates the
    // entry.
    if (!text || impl->read(*text)) return impl;
    std::string aside = impl->key + ".damaged-" + std::to_string(std::int64_t(emscripten_get_now()));
    if (WebStorage::set(aside, *text)) {
        Log::error("games: " + impl->key + " cannot be read; kept aside as " + aside +
                   ", starting a fresh one");
        // Removed only once the copy aside has been stored, so the unreadable data exists under at
        // least one name throughout.
        WebStorage::remove(impl->key);
    } else {
        Log::error("games: " + impl->key +
                   " cannot be read and stays where it is; scores last for this visit");
        // Without a key later writes do nothing, which keeps them from overwriting the entry that
        // could not be copied.
        impl->key.clear();
    }
    return impl;
}

}  // namespace

LeaderboardDb::LeaderboardDb(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LeaderboardDb::~LeaderboardDb() = default;

std::unique_ptr<LeaderboardDb> LeaderboardDb::open(const fs::path& folder) {
    return std::unique_ptr<LeaderboardDb>(new LeaderboardDb(openEntry(folder)));
}

bool LeaderboardDb::persistent() const {
    return !impl_->key.empty();
}

// An empty remembered name counts as nobody being signed in.
std::optional<std::string> LeaderboardDb::signedInPlayer() {
    if (impl_->player && impl_->player->empty()) return std::nullopt;
    return impl_->player;
}

bool LeaderboardDb::rememberPlayer(const std::string& name) {
    impl_->player = name;
    return impl_->write("remember the player");
}

// Keeps one score for each player and board, the highest. Reporting 500 over a stored 500 returns
// true without writing, and the earlier time stays, which matters for ties.
bool LeaderboardDb::reportScore(const std::string& player, const std::string& board, std::int64_t value,
                                std::int64_t when) {
    auto& players = impl_->scores[board];
    auto found = players.find(player);
    if (found != players.end() && value <= found->second.value) return true;
    players[player] = Score{value, when};
    return impl_->write("store a score on '" + board + "'");
}

// Replaces the results in QUERY; a board nobody has scored on is a success with empty results.
bool LeaderboardDb::loadScores(const std::optional<std::string>& player, LeaderboardQuery& query) {
    query.top.clear();
    query.localUserScore.reset();
    auto board = impl_->scores.find(query.boardId);
    if (board == impl_->scores.end()) return true;
    // Best first; an equal score reached earlier, then the name, decides, as on the desktop.
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> order;
    for (auto& [name, score] : board->second)
        order.emplace_back(-score.value, score.achieved, name);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto& [negative, achieved, name] = order[i];
        int rank = int(i) + 1;
        if (query.count > 0 && rank <= query.count) query.top.push_back({name, -negative, rank});
        // Checked for the whole board, not just the top list: with a count of 10, a player at rank
        // 14 still gets an own entry.
        if (player && name == *player) query.localUserScore = LeaderboardEntry{name, -negative, rank};
    }
    return true;
}

std::vector<std::string> LeaderboardDb::boards() {
    std::vector<std::string> out;
    for (auto& [board, players] : impl_->scores)
        if (!players.empty()) out.push_back(board);
    return out;
}

std::optional<std::string> LeaderboardDb::latestBoard(const std::string& player,
                                                      const std::vector<std::string>& boards) {
    std::optional<std::string> best;
    std::int64_t bestWhen = 0;
    for (auto& [board, players] : impl_->scores) {
        auto found = players.find(player);
        if (found == players.end()) continue;
        bool offered = std::find(boards.begin(), boards.end(), board) != boards.end();
        // Of the boards on offer, the one with the player's latest best score wins. With equal
        // times the board whose name sorts first stays, because the comparison is strict.
        if (offered && (!best || found->second.achieved > bestWhen))
            best = board, bestWhen = found->second.achieved;
    }
    return best;
}

bool LeaderboardDb::reportProgress(const std::string& player, const std::string& achievementId,
                                   double progress) {
    auto& ids = impl_->achievements[player];
    auto found = ids.find(achievementId);
    // Written as a negation so that a NaN, which compares false with everything, also counts as no
    // improvement on a stored value.
    if (found != ids.end() && !(progress > found->second)) return true;
    ids[achievementId] = progress;
    return impl_->write("store progress of '" + achievementId + "'");
}

// The list comes out in id order, the order of the map; a player without progress gets an empty
// one.
std::vector<AchievementProgress> LeaderboardDb::achievements(const std::string& player) {
    std::vector<AchievementProgress> out;
    auto found = impl_->achievements.find(player);
    if (found == impl_->achievements.end()) return out;
    for (auto& [id, progress] : found->second)
        out.push_back({id, progress});
    return out;
}

}  // namespace tr
