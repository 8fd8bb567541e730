#pragma once
// The persistent key-value preference store: ints, floats and texts by key, as a phone keeps them.
// A key holds one type at a time; reading it as another type gives the default.

#include <chrono>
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
    // Asks for every write so far to be made durable; never waits for the disk.
    virtual void save() = 0;
    // Waits at most `limit` until every write so far is durable; false when some still wait (a
    // store held by another program). For shutdown and tests, never for a frame.
    virtual bool waitUntilStored(std::chrono::milliseconds) { return true; }
};

}  // namespace tr
