#pragma once
// Prefs held in memory only: the backend for unit tests, the cache of the file-backed store and the
// last-resort fallback when no file can be used.

#include <string>
#include <unordered_map>
#include <variant>

#include "platform/prefs/Prefs.h"

namespace tr {

class MemoryPrefs final : public Prefs {
  public:
    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    float getFloat(const std::string& key, float def = 0) override;
    void setFloat(const std::string& key, float value) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setString(const std::string& key, const std::string& value) override;

    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    // Nothing to make durable.
    void save() override {}

    size_t size() const { return values_.size(); }
    // Every value into `other`, as its own setter would write it.
    void copyInto(Prefs& other) const;

  private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    const T* find(const std::string& key) const;

    std::unordered_map<std::string, Value> values_;
};

}  // namespace tr
