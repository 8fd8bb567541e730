#pragma once
// The framework's logger: one line per call, tagged with a channel and coloured by priority
// (rich-text tags), written to the platform log and to OnLog subscribers. Callable from any thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/log/CompositeFormat.h"
#include "foundation/log/LogChannel.h"
#include "foundation/log/OnLogEvent.h"
#include "foundation/singleton/SSingletonBasic.h"

namespace InHouseSDK {

class SLogger : public SSingletonBasic<SLogger> {
  public:
    using Channel = ::InHouseSDK::Channel;
    using Priority = ::InHouseSDK::Priority;
    using OnLogFunc = OnLogEvent::OnLogFunc;
    static constexpr Channel kAllChannels = ::InHouseSDK::kAllChannels;

    void Init() override;

    // The channel mask of SLogger::Instance. Nothing is filtered by it: every channel is active.
    static void ResetChannels();
    static void SetChannels(Channel channelsToSet);
    static void AddChannel(Channel channelToAdd);
    static void RemoveChannel(Channel channelToRemove);
    static void ToggleChannel(Channel channelToToggle);
    static bool IsChannelActive(Channel channelToCheck);
    static Channel Channels();

    static void Log(std::string_view message);
    static void Log(Channel logChannel, Priority priority, std::string_view message);
    // Written at Info, like Log(string).
    static void Log(Channel logChannel, std::string_view message);
    template <class Arg, class... Args>
    static void Log(Channel logChannel, std::string_view message, const Arg& arg, const Args&... args) {
        FinalLog(logChannel, Priority::Info, FormatComposite(message, arg, args...));
    }
    template <class Arg, class... Args>
    static void Log(Channel logChannel, Priority priority, std::string_view message, const Arg& arg,
                    const Args&... args) {
        FinalLog(logChannel, priority, FormatComposite(message, arg, args...));
    }
    // A false condition writes `message` as an Error line on channel InHouseSDK.
    static void Assert(bool condition, std::string_view message);

    static void FinalLog(Channel logChannel, Priority priority, std::string_view message);
    static std::string ContructFinalString(Channel logChannel, Priority priority, std::string_view message,
                                           bool shouldColour);
    // "InHouseSDK", "Other"; several known bits joined by ", "; anything else as its number.
    static std::string ChannelName(Channel channel);

    static OnLogEvent& OnLog();

    // The platform log's switch, which the framework turns off at start: it silences informational
    // lines only. OnLog subscribers hear every line either way.
    static void SetPlatformLogEnabled(bool on);
    static bool IsPlatformLogEnabled();
    // Desktop --verbose: informational logger lines also go to standard error, once, even while the
    // platform log is off. Also switches the platform log's own echo.
    static void SetEcho(bool on);

  private:
    std::atomic<std::uint32_t> m_Channels{0};
};

}  // namespace InHouseSDK
