#pragma once
// The persistent key-value preference store: ints, floats and texts by key, as a phone keeps them.
// A key holds one type at a time; reading it as another type gives the default.

#include <string>

namespace tr {

class Prefs {
  public:
    virtual ~Prefs() = default;

    virtual int getInt(const std::string& key, int def = 0) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual float getFloat(const std::string& key, float def = 0) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    // True whatever the type of the stored value.
    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Makes every write so far durable (a backend that commits each write has nothing left to do).
    virtual void save() = 0;
};

}  // namespace tr
