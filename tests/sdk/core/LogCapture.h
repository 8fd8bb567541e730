#pragma once
// Collects the platform log's lines while it lives (switching the log on, as the framework may
// have left it off), for tests that check what was reported.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace InHouseSDK {

class LogCapture {
  public:
    struct Line {
        tr::LogLevel level;
        std::string text;
    };

    LogCapture() : wasEnabled_(tr::Log::enabled()) {
        tr::Log::setEnabled(true);
        sink_ = tr::Log::addSink([this](tr::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }
    ~LogCapture() {
        tr::Log::removeSink(sink_);
        tr::Log::setEnabled(wasEnabled_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of `level` that contain `part`.
    int count(tr::LogLevel level, const std::string& part = "") const {
        return int(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.level == level && l.text.find(part) != std::string::npos;
        }));
    }
    int warnings(const std::string& part = "") const { return count(tr::LogLevel::Warning, part); }
    int errors(const std::string& part = "") const { return count(tr::LogLevel::Error, part); }
    std::vector<std::string> texts(tr::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    void clear() { lines.clear(); }

    std::vector<Line> lines;

  private:
    bool wasEnabled_;
    int sink_ = 0;
};

}  // namespace InHouseSDK
