// The local games service's data in the browser's local storage: kept across visits, ranked as
// on the desktop, and a damaged entry kept aside rather than lost.

#include "platform/services/LeaderboardDb.h"

#include <gtest/gtest.h>

#include "platform/files/WebStorage.h"

namespace tr {
namespace {

// The entries sit in storage that outlasts a single test, so the fixture keeps its keys under one
// prefix and deletes them after each run.
class WebLeaderboards : public testing::Test {
  protected:
    void TearDown() override {
        // The keys of entries set aside also begin with folder_, so this one prefix clears them
        // too.
        for (const std::string& key : WebStorage::keysWithPrefix(folder_))
            WebStorage::remove(key);
    }
    std::string entry() const { return folder_ + "/" + std::string(kLeaderboardsFileName); }

    std::string folder_ = "/data-web-leaderboards";
};

TEST_F(WebLeaderboards, ScoresAndTheSignedInPlayerLastAcrossVisitsInRankOrder) {
    {
        auto db = LeaderboardDb::open(folder_);
        ASSERT_TRUE(db->persistent());
        ASSERT_TRUE(db->rememberPlayer("Mai"));
        db->reportScore("Mai", "b15", 30, 2000);
        db->reportScore("An", "b15", 30, 1000);  // the same score, reached earlier
        db->reportScore("Binh", "b15", 12, 500);
        db->reportScore("Mai", "b15", 20, 3000);  // lower: the best stays
        db->reportScore("Mai", "b30", 5, 4000);
    }
    // The first database went out of scope with the block above, so what this one returns must
    // come from storage.
    auto db = LeaderboardDb::open(folder_);
    EXPECT_EQ(db->signedInPlayer(), "Mai");
    LeaderboardQuery query;
    query.boardId = "b15";
    query.count = 2;
    ASSERT_TRUE(db->loadScores(std::string("Binh"), query));
    ASSERT_EQ(query.top.size(), 2u);
    // An and Mai both have 30; An reached it at 1000 and Mai at 2000, so An ranks first.
    EXPECT_EQ(query.top[0].playerName + std::to_string(query.top[0].value), "An30");
    EXPECT_EQ(query.top[1].playerName + std::to_string(query.top[1].value), "Mai30");
    ASSERT_TRUE(query.localUserScore);
    // Binh is third although count is 2: the player's own rank is found outside the returned top.
    EXPECT_EQ(query.localUserScore->rank, 3);
    EXPECT_EQ(db->boards(), (std::vector<std::string>{"b15", "b30"}));
    EXPECT_EQ(db->latestBoard("Mai", {"b15", "b30"}), "b30");
}

TEST_F(WebLeaderboards, ADamagedEntryIsKeptAsideAndAFreshOneStarted) {
    // One text is not JSON, one is JSON but not an object, and one has a number where a board id
    // belongs.
    for (const char* damaged : {"{not json", "[1, 2]", "{\"scores\": [{\"board\": 3}]}"}) {
        SCOPED_TRACE(damaged);
        TearDown();
        WebStorage::set(entry(), damaged);
        auto db = LeaderboardDb::open(folder_);
        EXPECT_TRUE(db->persistent());
        EXPECT_TRUE(db->boards().empty());
        int kept = 0;
        // The key's ending is not fixed here, so the copy is found by prefix and then recognised
        // by its unchanged text.
        for (const std::string& key : WebStorage::keysWithPrefix(entry() + ".damaged-"))
            kept += WebStorage::get(key) == std::optional<std::string>(damaged);
        EXPECT_EQ(kept, 1) << "the damaged entry is not kept aside";
        EXPECT_TRUE(db->reportScore("An", "b15", 3, 1));
        EXPECT_EQ(LeaderboardDb::open(folder_)->boards(), std::vector<std::string>{"b15"});
    }
}

}  // namespace
}  // namespace tr
