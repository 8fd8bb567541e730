/*
 * Turns each logging call into one tagged text line and hands it on. The Log overloads and a
 * failed Assert all end in FinalLog, which builds the text, writes it to the platform log, may
 * echo it to standard error and raises OnLog last. The channel mask sits on the shared instance
 * and changes by atomic operations, but the logging path does not read it. The echo switch and the
 * OnLog event are statics outside that instance, so DestroyInstance leaves them as they are.
 */
#include "foundation/log/SLogger.h"

#include <cstdio>

#include "platform/engine/Log.h"

namespace InHouseSDK {
namespace {

constexpr std::string_view kFallbackColour = "black";

// Atomic because SetEcho may run on one thread while FinalLog reads it on another.
std::atomic<bool> echo{false};

// channelToColour; empty when the channel has no entry.
std::string_view channelToColour(Channel channel) {
    switch (channel) {
        case Channel::InHouseSDK:
            return "green";
        case Channel::Other:
            return "lightblue";
    }
    return {};
}

std::string_view priorityToColour(Priority priority) {
    switch (priority) {
        case Priority::Info:
            return "black";
        case Priority::Warning:
            return "orange";
        case Priority::Error:
            return "red";
        case Priority::FatalError:
            return "red";
    }
    return kFallbackColour;
}

tr::LogLevel levelOf(Priority priority) {
    switch (priority) {
        case Priority::Warning:
            return tr::LogLevel::Warning;
        case Priority::Error:
        case Priority::FatalError:
            return tr::LogLevel::Error;
        case Priority::Info:
            break;
    }
    // Info ends here, and so does a number outside the enum, which is then written as
    // informational.
    return tr::LogLevel::Info;
}

const char* levelName(tr::LogLevel level) {
    switch (level) {
        case tr::LogLevel::Warning:
            return "warning";
        case tr::LogLevel::Error:
            return "error";
        case tr::LogLevel::Info:
            break;
    }
    return "info";
}

}  // namespace

// Instance does not call this, so a new instance holds mask 0 until this or one of the mask
// setters runs.
void SLogger::Init() {
    m_Channels = std::uint32_t(kAllChannels);
}

void SLogger::ResetChannels() {
    Instance()->m_Channels = std::uint32_t(kAllChannels);
}

void SLogger::SetChannels(Channel channelsToSet) {
    Instance()->m_Channels = std::uint32_t(channelsToSet);
}

void SLogger::AddChannel(Channel channelToAdd) {
    Instance()->m_Channels |= std::uint32_t(channelToAdd);
}

// With mask 3, removing Other (2) gives 3 & ~2 = 1; removing a bit that is not set changes
// nothing.
void SLogger::RemoveChannel(Channel channelToRemove) {
    Instance()->m_Channels &= ~std::uint32_t(channelToRemove);
}

void SLogger::ToggleChannel(Channel channelToToggle) {
    Instance()->m_Channels ^= std::uint32_t(channelToToggle);
}

bool SLogger::IsChannelActive(Channel) {
    return true;
}

SLogger::Channel SLogger::Channels() {
    return Channel(Instance()->m_Channels.load());
}

void SLogger::Log(std::string_view message) {
    FinalLog(Channel::InHouseSDK, Priority::Info, message);
}

void SLogger::Log(Channel logChannel, Priority priority, std::string_view message) {
    FinalLog(logChannel, priority, message);
}

void SLogger::Log(Channel logChannel, std::string_view message) {
    FinalLog(logChannel, Priority::Info, message);
}

void SLogger::Assert(bool condition, std::string_view message) {
    if (!condition) FinalLog(Channel::InHouseSDK, Priority::Error, message);
}

void SLogger::FinalLog(Channel logChannel, Priority priority, std::string_view message) {
    // A FatalError line is built without colour tags, so the red chosen for that priority shows up
    // only when ContructFinalString is called directly with colouring on.
    std::string text = ContructFinalString(logChannel, priority, message, priority != Priority::FatalError);
    tr::LogLevel level = levelOf(priority);
    tr::Log::write(level, text);
    // The platform log prints warnings and errors always, and informational lines while it is on.
    if (echo && level == tr::LogLevel::Info && !tr::Log::enabled())
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    // Subscribers get the finished text, channel name and colour tags included, not the bare
    // message. They run on the logging thread before Log returns, and one that logs through
    // SLogger comes back into this method.
    OnLogEvent& onLog = OnLog();
    if (onLog.HasSubscribers()) onLog.Raise(logChannel, priority, text);
}

std::string SLogger::ContructFinalString(Channel logChannel, Priority priority, std::string_view message,
                                         bool shouldColour) {
    std::string_view priorityColour = priorityToColour(priority);
    std::string name = ChannelName(logChannel);
    std::string_view channelColour = channelToColour(logChannel);
    // The colour switch matches single channels only, so a combined value such as 3 (InHouseSDK
    // and Other) has no entry: it turns black and adds an error line, even when no colour was
    // asked for. That error goes straight to the platform log, so OnLog subscribers do not hear
    // it.
    if (channelColour.empty()) {
        channelColour = kFallbackColour;
        tr::Log::error("Please add colour for channel " + name);
    }
    std::string text;
    if (!shouldColour) {
        text.append("[").append(name).append("] ").append(message);
        return text;
    }
    text.append("<b><color=")
        .append(channelColour)
        .append(">[")
        .append(name)
        .append("] </color></b> <color=");
    text.append(priorityColour).append(">").append(message).append("</color>");
    return text;
}

std::string SLogger::ChannelName(Channel channel) {
    constexpr std::pair<Channel, std::string_view> kNames[] = {{Channel::InHouseSDK, "InHouseSDK"},
                                                               {Channel::Other, "Other"}};
    std::uint32_t bits = std::uint32_t(channel);
    // Collects the bits that have a name, to be compared with the whole value after the loop.
    std::uint32_t known = 0;
    std::string names;
    for (auto [flag, name] : kNames) {
        if (!(bits & std::uint32_t(flag))) continue;
        known |= std::uint32_t(flag);
        if (!names.empty()) names += ", ";
        names += name;
    }
    // One unnamed bit turns the whole value into a number: 5 is 1 plus the unnamed 4, so known is
    // 1 and the result is "5", not "InHouseSDK". Zero gives "0", while 3 gives "InHouseSDK,
    // Other".
    if (bits == 0 || known != bits) return std::to_string(bits);
    return names;
}

// Built on first use, which the language makes thread-safe, so a line logged during static
// initialisation already finds the event ready.
OnLogEvent& SLogger::OnLog() {
    static OnLogEvent event;
    return event;
}

void SLogger::SetPlatformLogEnabled(bool on) {
    tr::Log::setEnabled(on);
}

bool SLogger::IsPlatformLogEnabled() {
    return tr::Log::enabled();
}

void SLogger::SetEcho(bool on) {
    echo = on;
    tr::Log::setEcho(on);
}

}  // namespace InHouseSDK
