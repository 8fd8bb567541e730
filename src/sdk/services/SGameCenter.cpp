/*
 * Connects the game to the platform's games service for sign-in, leaderboards and achievements.
 * Init stores the model and, if it is switched on, activates the service and signs in; a
 * successful sign-in is announced on the bus. Calls that act on the service run inside Guard, so a
 * missing service or a throwing one becomes a log line and never reaches the caller. Scores are
 * sent and fetched only while signed in, and answers arrive through callbacks.
 */
#include "sdk/services/SGameCenter.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/bus/SListenerManager.h"
#include "foundation/log/SLogger.h"
#include "platform/engine/Log.h"
#include "platform/services/GamesService.h"
#include "platform/services/GamesServices.h"
#include "platform/services/LeaderboardQuery.h"
#include "sdk/core/model/GameCenterModel.h"

namespace InHouseSDK {
namespace {

void LogFailure(const char* operation, const std::string& why) {
    SLogger::Log(Channel::InHouseSDK, std::string("------ ") + operation + " - EXCEPTION : " + why);
}

// Runs `call`; any failure becomes the operation's log line and the caller carries on.
template <class Call>
bool Guard(const char* operation, Call&& call) {
    // The result tells whether the call ran to its end, which RetrieveScore uses to answer its
    // caller after a failure. The second handler catches things thrown that are not
    // std::exception.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogFailure(operation, e.what());
    } catch (...) {
        LogFailure(operation, "unknown failure");
    }
    return false;
}

// Inner blanks stay: for " a b " begin is 1 and the last non-blank is 3, so three characters, "a
// b", are kept. A text of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    size_t begin = s.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

}  // namespace

// Throws instead of returning null, so callers inside Guard need no test of their own and the
// reason lands in the log.
tr::GamesService& SGameCenter::Service() {
    tr::GamesService* service = tr::GamesServices::current();
    if (!service) throw std::runtime_error("no games service without a running engine");
    return *service;
}

// Keeps the pointer, not a copy, so the trim in ActiveGameCenter changes the caller's model. A
// null leaves the earlier model in place.
void SGameCenter::Init(GameCenterModel* value) {
    if (!value) return;
    data = value;
    // With any other value the model is still stored, so scores can be reported if the service is
    // already signed in.
    if (value->IsOn == 1) ActiveGameCenter();
}

void SGameCenter::ActiveGameCenter() {
    if (!data || !IsAvailable()) return;
    data->LeaderboardID = Trim(data->LeaderboardID);
    tr::GamesService* service = nullptr;
    Guard("Activate", [&] {
        // Assigned before activate(), so a sign-in is still attempted when activation throws; only
        // a missing service leaves it null.
        service = &Service();
        service->activate();
    });
    if (service) Authenticate(*service);
}

void SGameCenter::Authenticate(tr::GamesService& service) {
    Guard("Authenticate", [&] {
        // The answer may come after this object is gone; the handle is resolved then, and the
        // answer is dropped if it no longer leads anywhere.
        tr::Handle<SGameCenter> self(this);
        service.authenticate([self](bool success) {
            if (SGameCenter* center = self.get()) center->ProcessAuthentication(success);
        });
    });
}

// A failed sign-in is not announced, so listeners hear of success alone.
void SGameCenter::ProcessAuthentication(bool success) {
    if (!success) return;
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::GAMECENTER_AUTHENTICATED);
}

void SGameCenter::ShowLeaderboardUI() {
    if (!data) return;
    if (!IsAvailable()) {
        Guard("Authenticate", [&] {
            tr::GamesService& service = Service();
            service.activate();
            Authenticate(service);
        });
    }
    if (SListenerManager* bus = SListenerManager::Instance())
        bus->Broadcast(SListenType::ANALYTIS_RECORD, std::string("s_leaderboard"));
    Guard("ShowLeaderboardUI", [&] {
        // The list takes precedence; the single LeaderboardID is used only when the list is empty.
        // With neither, the service receives an empty list.
        std::vector<std::string> boards = data->LeaderboardIDs;
        if (boards.empty() && !data->LeaderboardID.empty()) boards.push_back(data->LeaderboardID);
        Service().showLeaderboards(boards);
    });
}

bool SGameCenter::IsInitialized() const {
    tr::GamesService* service = tr::GamesServices::current();
    return service && service->authenticated();
}

// Tells whether the service is supported here, not whether the player is signed in, which is
// IsInitialized. Without a service both are false.
bool SGameCenter::IsAvailable() const {
    tr::GamesService* service = tr::GamesServices::current();
    return service && service->supported();
}

// Uses the model's own board, so nothing is sent before Init has supplied a model.
void SGameCenter::ReportScore(int score) {
    if (data) ReportScore(data->LeaderboardID, score);
}

void SGameCenter::ReportScore(const std::string& leaderboardID, std::int64_t score) {
    Guard("IsInitialized", [&] {
        tr::GamesService& service = Service();
        // A score reported while signed out is dropped, not queued.
        if (!service.authenticated()) return;
        service.reportScore(leaderboardID, score, [](bool success) {
            SLogger::Log(Channel::InHouseSDK,
                         std::string("succefully post score leaderboard ? ") + (success ? "True" : "False"));
        });
    });
}

// The callback gets the player's score on success, and -1 when loading fails, the board holds no
// score for the player, or the service is missing or throws. Signed out, it is not called.
void SGameCenter::RetrieveScore(const std::string& leaderboardID, OnComplete onComplete) {
    bool ok = Guard("IsInitialized", [&] {
        tr::GamesService& service = Service();
        if (!service.authenticated()) {
            // The outer lambda captures by reference, so this clears the parameter itself. Guard
            // returns true on this path, and the -1 after it is for failures alone.
            onComplete = nullptr;  // signed out: no answer at all
            return;
        }
        auto query = std::make_shared<tr::LeaderboardQuery>();
        query->boardId = leaderboardID;
        m_Leaderboard = query;
        // The completion holds its own query: a later request replaces m_Leaderboard, not this.
        service.loadScores(query, [query, onComplete](bool success) {
            if (!onComplete) return;
            onComplete(success && query->localUserScore ? query->localUserScore->value : -1);
        });
    });
    if (!ok && onComplete) onComplete(-1);
}

void SGameCenter::ShowAchievenment() {
    Guard("ShowAchievenment", [] { Service().showAchievements(); });
}

void SGameCenter::ReportAchievement(const std::string& achievementId, double progress) {
    Guard("ReportAchievement", [&] {
        // The id is captured by value because the answer may arrive after the caller's string is
        // gone.
        Service().reportProgress(achievementId, progress, [achievementId](bool success) {
            tr::Log::info((success ? "Successfully reported achievement " : "Failed to report achievement ") +
                          achievementId);
        });
    });
}

}  // namespace InHouseSDK
