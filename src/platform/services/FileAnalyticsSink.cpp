/*
 * Appends each event as one line of JSON to a file, which is opened and closed again for each
 * event. The user id, user properties and session time-out are held in memory and are not written
 * with the events. The dependency check tries the folder and file at once but gives its answer
 * through the main-thread queue. Incoming messages and tokens are passed to the subscribed
 * handlers, whose ids come from one shared counter.
 */
#include "platform/services/FileAnalyticsSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tr {
namespace {

using OrderedJson = nlohmann::ordered_json;

std::int64_t unixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A line left without its end (the app was killed mid-write) must not swallow the next event.
bool endsInsideLine(const std::filesystem::path& file) {
    // Opened at the end, so the position is the file's size; a missing or empty file has no line
    // to close.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    // Preset to a line end, so that a failed read counts as a complete line.
    char last = '\n';
    in.get(last);
    return last != '\n';
}

// Callers set errno to 0 before the file operation, so that an older error is not reported as the
// cause.
std::string describeErrno() {
    return errno ? std::strerror(errno) : "unknown error";
}

}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path folder, MainThreadQueue& mainThread)
    : FileAnalyticsSink(std::move(folder), mainThread, Options{}) {}

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path folder, MainThreadQueue& mainThread,
                                     Options options)
    : folder_(std::move(folder)), mainThread_(mainThread), options_(options) {
    options_.resultAfterFrames = std::max(1, options_.resultAfterFrames);
}

FileAnalyticsSink::~FileAnalyticsSink() = default;

FileAnalyticsSink::Options FileAnalyticsSink::stampedBy(Engine& engine) {
    Options options;
    // The clock refers to the engine, so the engine must outlive any use of these options.
    options.clock = [&engine] { return engine.time().wallMillis(); };
    return options;
}

void FileAnalyticsSink::checkDependencies(DependencyResult done) {
    if (!done) return;
    // The check runs now, so the status is that of the moment of the call, however late it is
    // delivered.
    answerLater(options_.resultAfterFrames, check(), std::move(done));
}

DependencyStatus FileAnalyticsSink::check() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        Log::error("analytics: cannot make '" + folder_.string() + "': " + error.message());
        return DependencyStatus::Unavailable;
    }
    errno = 0;
    // Append mode makes the file if it is missing and leaves its content as it is; the probe
    // writes nothing.
    std::ofstream probe(eventsFile(), std::ios::binary | std::ios::app);
    if (!probe) {
        Log::error("analytics: cannot write '" + eventsFile().string() + "': " + describeErrno());
        return DependencyStatus::Unavailable;
    }
    return DependencyStatus::Available;
}

// Counts queue drains by posting itself again: with 3, the first two drains repost with 2 and then
// 1, and the third calls `done`. The queue can outlive the sink, so the task tests `alive` before
// it touches `this`.
void FileAnalyticsSink::answerLater(int drainsLeft, DependencyStatus status, DependencyResult done) {
    std::weak_ptr<const int> alive = alive_;
    mainThread_.post([this, alive, drainsLeft, status, done = std::move(done)]() mutable {
        if (alive.expired()) return;
        if (drainsLeft > 1) {
            answerLater(drainsLeft - 1, status, std::move(done));  // posted from a drain: next frame
            return;
        }
        done(status);
    });
}

void FileAnalyticsSink::setCollectionEnabled(bool on) {
    collection_ = on;
}

void FileAnalyticsSink::setUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
}

void FileAnalyticsSink::setUserId(const std::string& id) {
    userId_ = id;
}

void FileAnalyticsSink::setSessionTimeout(std::chrono::milliseconds timeout) {
    sessionTimeout_ = timeout;
}

void FileAnalyticsSink::logEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // With collection off the event is dropped without an error, and neither folder nor file is
    // touched.
    if (!collection_) return;
    OrderedJson line{{"event", name}, {"time", options_.clock ? options_.clock() : unixMillis()}};
    if (!parameters.empty()) {
        OrderedJson params = OrderedJson::object();
        // Each value keeps its type in the JSON: text is quoted, numbers are not. A name given
        // twice keeps its last value.
        for (const AnalyticsParameter& p : parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        line["params"] = std::move(params);
    }
    // Bytes that are not UTF-8 become U+FFFD rather than costing the event.
    std::string text = line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";

    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = eventsFile();
    // The line end goes in front of the new event, so the cut-off piece stays alone on its line.
    if (endsInsideLine(file)) text.insert(text.begin(), '\n');
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // Flushed here so that a full disk, for instance, is noticed by the test below and thrown, not
    // lost when the stream closes.
    if (out) out.write(text.data(), std::streamsize(text.size())).flush();
    if (!out) throw AnalyticsError("cannot write '" + file.string() + "': " + describeErrno());
}

// An empty handler gets an id too but is not stored; removing that id later does nothing.
int FileAnalyticsSink::addMessageHandler(MessageHandler handler) {
    int id = nextHandlerId_++;
    if (handler) messageHandlers_.emplace(id, std::move(handler));
    return id;
}

void FileAnalyticsSink::removeMessageHandler(int id) {
    messageHandlers_.erase(id);
}

int FileAnalyticsSink::addTokenHandler(TokenHandler handler) {
    int id = nextHandlerId_++;
    if (handler) tokenHandlers_.emplace(id, std::move(handler));
    return id;
}

void FileAnalyticsSink::removeTokenHandler(int id) {
    tokenHandlers_.erase(id);
}

// Works on a copy: a handler removed during the round still gets this message, and one added
// during it waits for the next.
void FileAnalyticsSink::receiveMessage(const std::string& message) {
    auto handlers = messageHandlers_;  // a handler may unsubscribe
    for (auto& [id, handler] : handlers)
        handler(*this, message);
}

void FileAnalyticsSink::receiveToken(const std::string& token) {
    auto handlers = tokenHandlers_;
    for (auto& [id, handler] : handlers)
        handler(*this, token);
}

// Gives an empty string for a property that was never set, the same as for one set to empty.
std::string FileAnalyticsSink::userProperty(const std::string& name) const {
    auto it = userProperties_.find(name);
    return it == userProperties_.end() ? std::string{} : it->second;
}

}  // namespace tr
