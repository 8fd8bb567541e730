/*
 * Keeps players, scores and achievement progress in a local LeaderboardDb and draws the sign-in,
 * leaderboard and achievement windows inside the game. Until authenticate() or the sign-in window
 * sets player_, score and progress reports fail, though scores can still be loaded and shown.
 * Database work is done during the call, while its outcome is posted to the engine's main thread
 * instead of being handed to the callback directly. Window buttons reach the service through a
 * weak copy of self_, so they do nothing once it has gone.
 */
#include "platform/services/SqliteGamesService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/GamesOverlay.h"
#include "platform/services/LeaderboardDb.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tr {
namespace {

// A board's name on screen: ids are namespaced ("game.top.15s"), players read the last part.
std::string boardLabel(const std::string& id) {
    // "game.top.15s" has its last dot at 8 and gives "15s". An id with no dot, or with nothing
    // after the last one, is shown whole.
    auto dot = id.rfind('.');
    return dot == std::string::npos || dot + 1 >= id.size() ? id : id.substr(dot + 1);
}

// The cap on how many entries loadScores() asks for; the row sizes below serve both the score and
// the achievement lists.
constexpr int kMaxCount = 100;
constexpr float kRowHeight = 80;
constexpr float kRowGap = 8;

// "  Ann " begins at 2 and ends at 4, so 3 characters are kept. A string of blanks gives an empty
// one, which submitSignIn() refuses.
std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    size_t begin = s.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

// Board and achievement ids come from configuration: empty, huge or control-laden ones are refused.
bool validId(const std::string& id) {
    if (id.empty() || id.size() > size_t(SqliteGamesService::kMaxIdLength)) return false;
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and ids
    // with UTF-8 letters would be refused as control characters.
    return std::none_of(id.begin(), id.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A node spanning [from, to] of the parent's width, its full height.
GameObject& column(GameObject& parent, const std::string& name, float from, float to, float gap = 0) {
    GameObject& node = parent.scene().create(name, &parent);
    node.rect().setAnchors({from, 0}, {to, 1});
    // Half the gap is taken from each side: with 40, a column is inset by 20 left and right, and
    // two neighbours stand 40 apart.
    node.rect().setOffsets({gap / 2, 0}, {-gap / 2, 0});
    return node;
}

std::string percent(double progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", progress);
    return text;
}

}  // namespace

SqliteGamesService::SqliteGamesService(Engine& engine, const std::filesystem::path& folder)
    : engine_(engine), folder_(folder), self_(std::make_shared<SqliteGamesService*>(this)) {}

// self_ goes first, so that no button action can reach the service while its windows are closed.
// Callbacks still waiting for a sign-in are dropped without being called.
SqliteGamesService::~SqliteGamesService() {
    self_.reset();
    games_ui::close(signIn_.get());
    games_ui::close(board_.get());
    games_ui::close(achievements_.get());
}

// Opens the database on first use, so constructing the service does not touch it.
LeaderboardDb& SqliteGamesService::db() {
    if (!db_) db_ = LeaderboardDb::open(folder_);
    return *db_;
}

// Posting keeps a callback from running in the middle of the method that reports to it. The posted
// function holds no pointer to the service and so does not need it alive. An empty callback is
// skipped.
void SqliteGamesService::complete(Done done, bool success) {
    if (!done) return;
    engine_.mainThread().post([done = std::move(done), success] { done(success); });
}

// Ends in one of three ways: failure before activation, success when a player is known, or a wait
// for the sign-in window. A request made while the window is open joins the same wait and opens no
// second one.
void SqliteGamesService::authenticate(Done done) {
    if (!activated_) {
        Log::warning("games: sign-in asked before the service was activated");
        complete(std::move(done), false);
        return;
    }
    // The database is asked first; the window opens only when it has no name to give.
    if (!player_) player_ = db().signedInPlayer();
    if (player_) {
        complete(std::move(done), true);
        return;
    }
    waitingForSignIn_.push_back(std::move(done));
    if (!signIn_) openSignIn();
}

// The one way out of the window for both outcomes. It answers each waiting request with the same
// result.
void SqliteGamesService::finishSignIn(bool success) {
    games_ui::close(signIn_.get());
    signIn_.reset();
    std::vector<Done> waiting;
    // The swap empties the member, so a later authenticate() starts a new list and no request is
    // answered twice.
    waiting.swap(waitingForSignIn_);
    for (Done& done : waiting)
        complete(std::move(done), success);
}

void SqliteGamesService::submitSignIn(const std::string& typed) {
    if (!signIn_) return;
    std::string name = trim(typed);
    // A blank name leaves the window open and the requests waiting; only the hint changes.
    if (name.empty()) {
        if (GameObject* hint = signIn_->find("Panel/" + std::string(kSignInHint)))
            if (Text* text = hint->getComponent<Text>()) text->setText("Enter a name to sign in");
        return;
    }
    // A name that cannot be remembered still signs in for this run, as a phone would while offline.
    if (!db().rememberPlayer(name)) Log::error("games: '" + name + "' is signed in for this run only");
    // Set before the waiting callbacks are posted, so they find the player signed in and can
    // report scores at once.
    player_ = name;
    finishSignIn(true);
}

void SqliteGamesService::cancelSignIn() {
    if (signIn_) finishSignIn(false);
}

// The overlay and the Cancel button share one action, so either way of leaving ends in
// cancelSignIn() and the waiting requests get their answer.
void SqliteGamesService::openSignIn() {
    std::weak_ptr<SqliteGamesService*> weak = self_;
    auto cancel = [weak] {
        if (auto self = weak.lock()) (*self)->cancelSignIn();
    };
    // Ten above the order the leaderboard and achievement windows use, so a sign-in asked for
    // while one of them is open is drawn over it.
    GameObject& root = games_ui::overlay(engine_, kSignInRoot, kSortOrder + 10, cancel);
    signIn_ = &root;
    GameObject& panel = games_ui::panel(root, {900, 680});
    Scene& scene = engine_.scene();

    games_ui::label(games_ui::row(panel, "Title", 60, 100), "Sign in", 72, games_ui::kInk).setBold(true);
    games_ui::label(games_ui::row(panel, "Prompt", 180, 70), "Your name on the leaderboards", 40,
                    games_ui::kMutedInk);

    GameObject& fieldNode = games_ui::row(panel, kNameField, 280, 120);
    Image& fieldBack = fieldNode.addComponent<Image>();
    fieldBack.setColor(Color::white());
    fieldBack.setCornerRadius(20);
    InputField& field = fieldNode.addComponent<InputField>();
    GameObject& textNode = scene.create("Text", &fieldNode);
    textNode.rect().stretchToParent();
    textNode.rect().setOffsets({30, 0}, {-30, 0});
    field.setTextComponent(&games_ui::label(textNode, "", 52, Color::black(), TextAlignment::MiddleLeft));
    GameObject& placeholder = scene.create("Placeholder", &fieldNode);
    placeholder.rect().stretchToParent();
    // The same insets as the text node, so the placeholder stands where the typed name will.
    placeholder.rect().setOffsets({30, 0}, {-30, 0});
    games_ui::label(placeholder, "Player name", 52, {0.55f, 0.55f, 0.6f, 1}, TextAlignment::MiddleLeft);
    field.setPlaceholder(&placeholder);
    field.setCharacterLimit(kMaxNameLength);
    field.setText(kDefaultName);

    // The hint shares the gap above the buttons: empty, it leaves no band.
    games_ui::label(games_ui::row(panel, kSignInHint, 410, 50), "", 36, {1, 0.45f, 0.4f, 1});

    GameObject& buttons = games_ui::row(panel, "Buttons", 470, 150);
    // A handle rather than a reference: the button's action checks it and does nothing if the
    // field has been destroyed.
    Handle<InputField> fieldHandle(&field);
    games_ui::button(column(buttons, kCancelButton, 0, 0.5f, 40), "Cancel", {0.35f, 0.37f, 0.45f, 1}, cancel);
    games_ui::button(column(buttons, kSignInButton, 0.5f, 1, 40), "Sign in", games_ui::kAccent,
                     [weak, fieldHandle] {
                         auto self = weak.lock();
                         if (self && fieldHandle) (*self)->submitSignIn(fieldHandle->text());
                     });
}

// Needs a signed-in player and a usable board id; otherwise `done` gets false and nothing is
// written. The score is stored under the current wall-clock time in milliseconds.
void SqliteGamesService::reportScore(const std::string& boardId, std::int64_t score, Done done) {
    if (!player_) {
        complete(std::move(done), false);
        return;
    }
    if (!validId(boardId)) {
        Log::warning(
            "games: refusing a score for a board id that is empty, too long or has control characters");
        complete(std::move(done), false);
        return;
    }
    complete(std::move(done), db().reportScore(*player_, boardId, score, nowMs()));
}

// Needs no sign-in: player_ may be empty. The caller's query is left untouched until the posted
// function copies the result into it on the main thread, just before `done` is called.
void SqliteGamesService::loadScores(std::shared_ptr<LeaderboardQuery> query, Done done) {
    if (!query) {
        complete(std::move(done), false);
        return;
    }
    LeaderboardQuery result;
    result.boardId = query->boardId;
    // A count of 0 becomes 1 and 500 becomes 100.
    result.count = std::clamp(query->count, 1, kMaxCount);
    // The id is checked first, so an unusable one never reaches the database.
    bool ok = validId(result.boardId) && db().loadScores(player_, result);
    if (!validId(result.boardId)) Log::warning("games: cannot load scores of an unusable board id");
    result.loaded = ok;
    // A failed load hands back no entries, even if some had been read before it failed.
    if (!ok) result.top.clear(), result.localUserScore.reset();
    // Posted here and not through complete(), because the query must be filled in even when there
    // is no callback. The captured shared pointer keeps it alive until then.
    engine_.mainThread().post(
        [query = std::move(query), result = std::move(result), done = std::move(done), ok] {
            *query = result;
            if (done) done(ok);
        });
}

void SqliteGamesService::reportProgress(const std::string& achievementId, double progress, Done done) {
    // Finiteness is tested here because the clamp below would let NaN through. Infinity is refused
    // as well, not stored as 100.
    if (!player_ || !validId(achievementId) || !std::isfinite(progress)) {
        complete(std::move(done), false);
        return;
    }
    complete(std::move(done), db().reportProgress(*player_, achievementId, std::clamp(progress, 0.0, 100.0)));
}

// Unusable and repeated ids are left out, so {"a", "", "a", "b"} gives two tabs; if none remain,
// the boards known to the database are shown. The old window is closed before boards_ changes,
// because its tabs hold positions in that list.
void SqliteGamesService::showLeaderboards(const std::vector<std::string>& boardIds) {
    closeLeaderboard();
    boards_.clear();
    for (const std::string& id : boardIds)
        if (validId(id) && std::find(boards_.begin(), boards_.end(), id) == boards_.end())
            boards_.push_back(id);
    if (boards_.empty()) boards_ = db().boards();

    std::weak_ptr<SqliteGamesService*> weak = self_;
    auto closeAction = [weak] {
        if (auto self = weak.lock()) (*self)->closeLeaderboard();
    };
    GameObject& root = games_ui::overlay(engine_, kBoardRoot, kSortOrder, closeAction);
    board_ = &root;
    GameObject& panel = games_ui::panel(root, {960, 1680});

    games_ui::label(games_ui::row(panel, "Title", 50, 100), "Leaderboard", 72, games_ui::kInk).setBold(true);
    games_ui::label(games_ui::row(panel, kBoardPlayer, 160, 60),
                    player_ ? "Signed in as " + *player_ : "Not signed in: your scores are not posted", 38,
                    games_ui::kMutedInk);

    GameObject& tabs = games_ui::row(panel, "Tabs", 240, 100, 40);
    for (size_t i = 0; i < boards_.size(); ++i) {
        // Tabs share the width equally: the second of three spans 1/3 to 2/3. Their names count
        // from 1, while the action keeps the index from 0 that showBoard() expects.
        float from = float(i) / float(boards_.size()), to = float(i + 1) / float(boards_.size());
        GameObject& tab = column(tabs, kBoardTabPrefix + std::to_string(i + 1), from, to, 12);
        games_ui::button(tab, boardLabel(boards_[i]), games_ui::kRowColor, [weak, i] {
            if (auto self = weak.lock()) (*self)->showBoard(i);
        });
        if (Text* caption = tab.getComponentInChildren<Text>()) {
            // Tabs get narrower as boards are added, so the caption may shrink from 34 down to 14
            // to fit.
            caption->setAutoSize(true);
            caption->setMinSize(14);
            caption->setMaxSize(34);
        }
    }
    games_ui::label(games_ui::row(panel, kBoardTitle, 360, 70), "", 48, games_ui::kInk).setBold(true);
    // 1008 high. Ten rows take 880, and the player's own row, 32 further down, runs from 912 to
    // 992 and still fits.
    games_ui::row(panel, kBoardRows, 450, 11 * (kRowHeight + kRowGap) + 40, 40);
    games_ui::button(games_ui::row(panel, kBoardClose, 1500, 130, 200), "Close", games_ui::kAccent,
                     closeAction);

    // Opens on the board the database names as the player's latest, or on the first tab when
    // nobody is signed in or there is no such board.
    size_t first = 0;
    if (player_)
        if (std::optional<std::string> latest = db().latestBoard(*player_, boards_))
            first = size_t(std::find(boards_.begin(), boards_.end(), *latest) - boards_.begin());
    showBoard(first);
}

// Fills the open window for one tab: clears the rows, reads the scores, then updates the tab
// colours, the title and the list. Does nothing once the window has closed.
void SqliteGamesService::showBoard(size_t index) {
    GameObject* root = board_.get();
    if (!root) return;
    GameObject* panel = root->find("Panel");
    GameObject* rows = panel ? panel->find(kBoardRows) : nullptr;
    if (!rows) return;
    // The old rows must go first, since the new ones are placed in the same node from the top and
    // reuse names such as "Row1".
    for (GameObject* child : rows->children())
        child->destroyImmediate();

    LeaderboardQuery query;
    bool ok = false;
    // With no boards at all even index 0 is out of range; the query then stays empty and the list
    // says there are no scores.
    if (index < boards_.size()) {
        query.boardId = boards_[index];
        ok = db().loadScores(player_, query);
    }
    shownBoard_ = query.boardId;
    for (size_t i = 0; i < boards_.size(); ++i)
        if (GameObject* tab = panel->find("Tabs/" + std::string(kBoardTabPrefix) + std::to_string(i + 1)))
            if (Image* back = tab->getComponent<Image>())
                back->setColor(i == index ? games_ui::kAccent : games_ui::kRowColor);
    if (GameObject* title = panel->find(kBoardTitle))
        if (Text* text = title->getComponent<Text>()) text->setText(boardLabel(query.boardId));

    // A failed read gets its own message, so that it is not mistaken for a board without scores.
    if (!ok && index < boards_.size()) {
        games_ui::label(games_ui::row(*rows, "Empty", 0, 100, 0), "The scores cannot be read right now", 40,
                        games_ui::kMutedInk);
        return;
    }
    fillRows(*rows, query);
}

void SqliteGamesService::fillRows(GameObject& rows, const LeaderboardQuery& query) {
    if (query.top.empty()) {
        games_ui::label(games_ui::row(rows, "Empty", 0, 100, 0), "No scores yet", 44, games_ui::kMutedInk);
        return;
    }
    // Rank, name and score take 15, 55 and 30 percent of the row. The player's own row is
    // highlighted, with dark ink and its name and score in bold.
    auto addRow = [&](const std::string& name, const LeaderboardEntry& entry, float top, bool own) {
        GameObject& node = games_ui::row(rows, name, top, kRowHeight, 0);
        Image& back = node.addComponent<Image>();
        back.setColor(own ? games_ui::kHighlight : games_ui::kRowColor);
        back.setCornerRadius(16);
        Color ink = own ? Color::black() : games_ui::kInk;
        games_ui::label(column(node, "Rank", 0, 0.15f), std::to_string(entry.rank), 40, ink);
        games_ui::label(column(node, "Name", 0.15f, 0.7f), entry.playerName, 40, ink,
                        TextAlignment::MiddleLeft)
            .setBold(own);
        games_ui::label(column(node, "Score", 0.7f, 1, 40), std::to_string(entry.value), 40, ink,
                        TextAlignment::MiddleRight)
            .setBold(own);
    };
    // Remembers whether the player is already in the top list, so that the extra row is added only
    // for one who ranks below it. The match is by player name.
    bool ownShown = false;
    float top = 0;
    for (const LeaderboardEntry& entry : query.top) {
        bool own = query.localUserScore && entry.playerName == query.localUserScore->playerName;
        ownShown = ownShown || own;
        addRow("Row" + std::to_string(entry.rank), entry, top, own);
        top += kRowHeight + kRowGap;
    }
    // Below the top list, after a gap, where the player stands.
    if (query.localUserScore && !ownShown) addRow("RowOwn", *query.localUserScore, top + 32, true);
}

// Also called by showLeaderboards() before it opens a window, so it must work when none is open.
void SqliteGamesService::closeLeaderboard() {
    games_ui::close(board_.get());
    board_.reset();
    shownBoard_.clear();
}

// Builds the window anew each time, so progress reported while it is open appears only at the next
// opening.
void SqliteGamesService::showAchievements() {
    closeAchievements();
    std::weak_ptr<SqliteGamesService*> weak = self_;
    auto closeAction = [weak] {
        if (auto self = weak.lock()) (*self)->closeAchievements();
    };
    GameObject& root = games_ui::overlay(engine_, kAchievementsRoot, kSortOrder, closeAction);
    achievements_ = &root;
    GameObject& panel = games_ui::panel(root, {960, 1400});
    games_ui::label(games_ui::row(panel, "Title", 50, 100), "Achievements", 72, games_ui::kInk).setBold(true);
    GameObject& rows = games_ui::row(panel, "Rows", 200, 1000, 40);
    games_ui::button(games_ui::row(panel, kAchievementsClose, 1220, 130, 200), "Close", games_ui::kAccent,
                     closeAction);

    // The window with its Close button is complete by now, so the early returns here and below
    // leave a usable one with a message in it.
    if (!player_) {
        games_ui::label(games_ui::row(rows, "Empty", 0, 100, 0), "Sign in to see your achievements", 44,
                        games_ui::kMutedInk);
        return;
    }
    std::vector<AchievementProgress> list = db().achievements(*player_);
    if (list.empty()) {
        games_ui::label(games_ui::row(rows, "Empty", 0, 100, 0), "No achievements yet", 44,
                        games_ui::kMutedInk);
        return;
    }
    float top = 0;
    // Only whole rows are drawn: the eleventh starts at 880 and ends at 960, while a twelfth would
    // end at 1048, past the 1000 of the list. Further achievements are left out.
    for (size_t i = 0; i < list.size() && top + kRowHeight <= 1000; ++i) {
        GameObject& node = games_ui::row(rows, "Row" + std::to_string(i + 1), top, kRowHeight, 0);
        // reportProgress() clamps to 100, so a finished achievement stands at exactly that value.
        bool done = list[i].progress >= 100;
        Image& back = node.addComponent<Image>();
        back.setColor(done ? games_ui::kHighlight : games_ui::kRowColor);
        back.setCornerRadius(16);
        Color ink = done ? Color::black() : games_ui::kInk;
        games_ui::label(column(node, "Name", 0, 0.75f, 40), list[i].id, 40, ink, TextAlignment::MiddleLeft);
        games_ui::label(column(node, "Score", 0.75f, 1, 40), percent(list[i].progress), 40, ink,
                        TextAlignment::MiddleRight);
        top += kRowHeight + kRowGap;
    }
}

void SqliteGamesService::closeAchievements() {
    games_ui::close(achievements_.get());
    achievements_.reset();
}

}  // namespace tr
