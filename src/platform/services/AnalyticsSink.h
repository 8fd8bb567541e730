#pragma once
// Where analytics events go: what a phone's analytics and push-messaging service offers the game
// (dependency check, collection switch, user data, events, message and token events). Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tr {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// An event that could not be stored; the event is lost.
class AnalyticsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class DependencyStatus { Available, Unavailable };

class AnalyticsSink {
  public:
    using DependencyResult = std::function<void(DependencyStatus)>;
    using MessageHandler = std::function<void(AnalyticsSink& sender, const std::string& message)>;
    using TokenHandler = std::function<void(AnalyticsSink& sender, const std::string& token)>;

    // The service's own names for its predefined login event and sign-up-method user property.
    static constexpr const char* kLoginEvent = "login";
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";

    virtual ~AnalyticsSink() = default;

    // Checks (and where it can, mends) what the service needs; `done` runs later on the main thread,
    // never inside this call.
    virtual void checkDependencies(DependencyResult done) = 0;

    virtual void setCollectionEnabled(bool on) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void setUserId(const std::string& id) = 0;
    virtual void setSessionTimeout(std::chrono::milliseconds timeout) = 0;
    // Throws AnalyticsError when the event cannot be stored.
    virtual void logEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;

    // Subscriptions to the messaging part; the id removes them again.
    virtual int addMessageHandler(MessageHandler handler) = 0;
    virtual void removeMessageHandler(int id) = 0;
    virtual int addTokenHandler(TokenHandler handler) = 0;
    virtual void removeTokenHandler(int id) = 0;
};

}  // namespace tr
