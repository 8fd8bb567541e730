#pragma once
// The desktop stand-in for the phone's analytics service: one JSON line per event in
// FOLDER/events.jsonl ({"event": ..., "time": <unix ms>}, "params" when given).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/AnalyticsSink.h"

namespace tr {

class Engine;

class FileAnalyticsSink final : public AnalyticsSink {
  public:
    struct Options {
        // Queue drains until the dependency check answers (at least 1): a phone's check takes a
        // moment too, and labels sent in that window are lost as they would be there.
        int resultAfterFrames = 2;
        // The moment an event is stamped with, in Unix milliseconds (the engine's wall clock, which a
        // run may set); the system clock when empty.
        std::function<std::int64_t()> clock;
    };

    // Events stamped with ENGINE's wall clock; the engine must outlive the sink.
    static Options stampedBy(Engine& engine);

    // `mainThread` must outlive every dependency check still waiting for its answer.
    FileAnalyticsSink(std::filesystem::path folder, MainThreadQueue& mainThread);
    FileAnalyticsSink(std::filesystem::path folder, MainThreadQueue& mainThread, Options options);
    ~FileAnalyticsSink() override;

    // The folder can be made and events.jsonl opened for appending.
    void checkDependencies(DependencyResult done) override;
    void setCollectionEnabled(bool on) override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setUserId(const std::string& id) override;
    void setSessionTimeout(std::chrono::milliseconds timeout) override;
    // While collection is off, events are dropped without a trace (as the phone's service does).
    void logEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;

    int addMessageHandler(MessageHandler handler) override;
    void removeMessageHandler(int id) override;
    int addTokenHandler(TokenHandler handler) override;
    void removeTokenHandler(int id) override;

    // What a push would bring; nothing here sends any, but tools can.
    void receiveMessage(const std::string& message);
    void receiveToken(const std::string& token);

    std::filesystem::path eventsFile() const { return folder_ / "events.jsonl"; }
    bool collectionEnabled() const { return collection_; }
    // "" when never set.
    std::string userProperty(const std::string& name) const;
    const std::string& userId() const { return userId_; }
    std::chrono::milliseconds sessionTimeout() const { return sessionTimeout_; }
    int messageHandlerCount() const { return int(messageHandlers_.size()); }
    int tokenHandlerCount() const { return int(tokenHandlers_.size()); }

  private:
    DependencyStatus check() const;
    void answerLater(int drainsLeft, DependencyStatus status, DependencyResult done);

    std::filesystem::path folder_;
    MainThreadQueue& mainThread_;
    Options options_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);  // answers after we are gone drop
    bool collection_ = true;
    std::map<std::string, std::string> userProperties_;
    std::string userId_;
    std::chrono::milliseconds sessionTimeout_{30 * 60 * 1000};
    std::map<int, MessageHandler> messageHandlers_;
    std::map<int, TokenHandler> tokenHandlers_;
    int nextHandlerId_ = 1;
};

}  // namespace tr
