#pragma once
// The desktop's URL opener: hands allowed links to the system's opener program as one argument;
// headless runs append them to a record file (DATA/opened-urls.txt) instead of starting anything.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace tr {

class DesktopUrlOpener final : public UrlOpener {
  public:
    struct Options {
        bool headless = true;
        // Headless: one opened link a line.
        std::filesystem::path recordFile;
        // In a window: the program and its leading arguments; the link is appended as the last one.
        std::vector<std::string> command = {"xdg-open"};
    };

    explicit DesktopUrlOpener(Options options);

    bool open(const std::string& url) override;

  private:
    Options options_;
};

}  // namespace tr
