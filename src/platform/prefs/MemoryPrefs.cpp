/*
 * Keeps each value in a map as a variant of int, float or text. The getters go through find(),
 * which checks the stored type, while the setters replace whatever the key held, its type
 * included.
 */
#include "platform/prefs/MemoryPrefs.h"

namespace tr {

// Null both for a missing key and for a value of another type: after setInt("a", 1),
// find<float>("a") is null and getFloat gives its default.
template <typename T>
const T* MemoryPrefs::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryPrefs::getInt(const std::string& key, int def) {
    const int* value = find<int>(key);
    return value ? *value : def;
}

void MemoryPrefs::setInt(const std::string& key, int value) {
    values_[key] = value;
}

float MemoryPrefs::getFloat(const std::string& key, float def) {
    const float* value = find<float>(key);
    return value ? *value : def;
}

void MemoryPrefs::setFloat(const std::string& key, float value) {
    values_[key] = value;
}

std::string MemoryPrefs::getString(const std::string& key, const std::string& def) {
    const std::string* value = find<std::string>(key);
    return value ? *value : def;
}

void MemoryPrefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryPrefs::hasKey(const std::string& key) {
    return values_.count(key) != 0;
}

void MemoryPrefs::deleteKey(const std::string& key) {
    values_.erase(key);
}

void MemoryPrefs::deleteAll() {
    values_.clear();
}

// Keys already in `other` but not here are kept, and the order of the writes is unspecified.
void MemoryPrefs::copyInto(Prefs& other) const {
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            other.setInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            other.setFloat(key, *f);
        else
            other.setString(key, std::get<std::string>(value));
    }
}

}  // namespace tr
