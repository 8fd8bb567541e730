#pragma once
// Designer data on disk: resolves asset paths ("Prefabs/UI/Popup/PopupChoose") under the assets
// folder and reads them. Paths that would leave the folder are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tr {

class Assets {
  public:
    // The built-in folder, unless TR_ASSETS names another one.
    static std::filesystem::path defaultRoot();

    explicit Assets(std::filesystem::path root = defaultRoot()) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // The file for `path` + `extension`, when it is inside the folder (it may not exist).
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 std::string_view extension = {}) const;
    std::optional<std::string> readText(std::string_view path, std::string_view extension = {}) const;
    bool exists(std::string_view path, std::string_view extension = {}) const;

  private:
    std::filesystem::path root_;
};

}  // namespace tr
