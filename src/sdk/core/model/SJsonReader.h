#pragma once
// Reads a configuration record from its JSON object by exact member name: missing or wrongly typed
// members read as empty (the latter with a logged warning), unknown ones are ignored. Never throws.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InHouseSDK {

class SJsonReader {
  public:
    // Longer lists are cut to this many entries (with a warning): nothing the framework shows or
    // downloads needs more, and a runaway document must not flood memory or the start-up.
    static constexpr std::size_t kMaxListEntries = 256;

    // Warnings name `source` (the file) and the member's path from the document root, which is
    // `prefix` for this record ("AdsModel", "Suggest.Packages[2]"; empty for the root).
    SJsonReader(const nlohmann::json& object, std::string source, std::string prefix = {});

    // Integers are JSON numbers without a fraction; values past the 32-bit range are clamped.
    void Int(const char* key, int& out) const;
    void Text(const char* key, std::string& out) const;
    void Texts(const char* key, std::vector<std::string>& out) const;

    // A nested object read by Record::Read(const SJsonReader&).
    template <class Record>
    void Section(const char* key, Record& out) const {
        out = Record{};
        if (const nlohmann::json* member = find(key, nlohmann::json::value_t::object)) {
            SJsonReader child(*member, source_, path(key));
            out.Read(child);
        }
    }

    // An array of objects; an entry that is not an object is skipped with a warning.
    template <class Record>
    void List(const char* key, std::vector<Record>& out) const {
        out.clear();
        const nlohmann::json* member = find(key, nlohmann::json::value_t::array);
        if (!member) return;
        std::size_t count = entriesToRead(key, *member);
        for (std::size_t i = 0; i < count; ++i) {
            std::string at = path(key) + "[" + std::to_string(i) + "]";
            if (!(*member)[i].is_object()) {
                warn(at, "is " + kindName((*member)[i]) + ", not an object; entry skipped");
                continue;
            }
            SJsonReader child((*member)[i], source_, at);
            out.emplace_back();
            out.back().Read(child);
        }
    }

    // The JSON object in `text`, or nothing with `error` saying why: empty or blank text, text
    // that is not JSON, or a JSON value that is not an object.
    static std::optional<nlohmann::json> ParseObject(std::string_view text, std::string& error);
    static bool IsBlank(std::string_view text);
    static std::string Trim(std::string_view text);
    static std::string kindName(const nlohmann::json& value);

  private:
    // The member when it is present and of `type` (numbers of any kind count as one type). A
    // member of another type is warned about; null counts as absent.
    const nlohmann::json* find(const char* key, nlohmann::json::value_t type) const;
    std::size_t entriesToRead(const char* key, const nlohmann::json& array) const;
    std::string path(const char* key) const;
    void warn(const std::string& at, const std::string& problem) const;

    const nlohmann::json& object_;
    std::string source_;
    std::string prefix_;
};

}  // namespace InHouseSDK
