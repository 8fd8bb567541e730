/*
 * Serves preference reads from a MemoryPrefs cache and mirrors each change into the browser's
 * storage as a typed text entry. Construction fills the cache once through load and read; after
 * that the getters never touch storage. A setter updates the cache first and then calls store, so
 * a value that storage refuses still reads back during this visit. When storage is unavailable,
 * the same object runs on the cache alone.
 */
#include "platform/prefs/WebPrefs.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "platform/files/WebStorage.h"
#include "platform/prefs/MemoryPrefs.h"

namespace tr {
namespace {

// Storage keeps text: anything else (a NUL, bytes that are not UTF-8) goes as Base64 ("b:").
bool isPlainText(const std::string& value) {
    std::size_t i = 0;
    while (i < value.size()) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        // The lead byte tells how many continuation bytes follow, and -1 refuses a byte that
        // cannot lead. For "é" (C3 A9), C3 >> 5 is 6, so one byte must follow, and A9 >> 6 is 2,
        // which passes.
        int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last continuation byte, at i + follow, must lie inside the string, so a sequence cut
        // off at the end is refused before the loop below reads it.
        if (c == 0 || follow < 0 || i + follow >= value.size()) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(value[i + k]) >> 6) != 0x2) return false;
        i += follow + 1;
    }
    return true;
}

std::span<const std::uint8_t> asBytes(const std::string& value) {
    return {reinterpret_cast<const std::uint8_t*>(value.data()), value.size()};
}

std::string floatText(float value) {
    char text[32];
    // Nine significant digits are enough for any float to come back from strtof as the same value.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

class WebPrefs final : public Prefs {
  public:
    WebPrefs(std::string prefix, bool persistent) : prefix_(std::move(prefix)), persistent_(persistent) {
        if (persistent_) load();
    }

    int getInt(const std::string& key, int def) override { return cache_.getInt(key, def); }
    float getFloat(const std::string& key, float def) override { return cache_.getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def) override {
        return cache_.getString(key, def);
    }
    bool hasKey(const std::string& key) override { return cache_.hasKey(key); }

    void setInt(const std::string& key, int value) override {
        cache_.setInt(key, value);
        store(key, "i:" + std::to_string(value));
    }
    void setFloat(const std::string& key, float value) override {
        cache_.setFloat(key, value);
        store(key, "f:" + floatText(value));
    }
    void setString(const std::string& key, const std::string& value) override {
        cache_.setString(key, value);
        store(key, isPlainText(value) ? "s:" + value : "b:" + Base64::encode(asBytes(value)));
    }
    void deleteKey(const std::string& key) override {
        cache_.deleteKey(key);
        if (persistent_) WebStorage::remove(prefix_ + key);
    }
    void deleteAll() override {
        cache_.deleteAll();
        if (!persistent_) return;
        // The list of names is taken once, before the first removal. Only names under the prefix
        // are removed, so other entries in the same storage stay.
        for (const std::string& entry : WebStorage::keysWithPrefix(prefix_))
            WebStorage::remove(entry);
    }
    // Each write is kept at once.
    void save() override {}

  private:
    void store(const std::string& key, const std::string& entry) {
        if (persistent_ && !WebStorage::set(prefix_ + key, entry))
            Log::error("prefs: '" + key + "' is kept for this visit only");
    }

    void load() {
        for (const std::string& entry : WebStorage::keysWithPrefix(prefix_)) {
            std::string key = entry.substr(prefix_.size());
            auto text = WebStorage::get(entry);
            if (!text || !read(key, *text))
                Log::error("prefs: entry '" + entry + "' cannot be read; it is ignored and left in place");
        }
    }

    bool read(const std::string& key, const std::string& text) {
        // Two characters are the least: "s:" is a valid empty string, while "i:" and "f:" pass
        // here and fail on their empty value.
        if (text.size() < 2 || text[1] != ':') return false;
        std::string value = text.substr(2);
        char* end = nullptr;
        errno = 0;
        switch (text[0]) {
            case 'i': {
                long n = std::strtol(value.c_str(), &end, 10);
                // The whole text must be a number, so "3x" fails on *end. Where long is as narrow
                // as int, overflow shows only in errno; where it is wider, the limits catch it.
                if (value.empty() || *end || errno || n < std::numeric_limits<int>::min() ||
                    n > std::numeric_limits<int>::max())
                    return false;
                // Goes straight to the cache, since the entry being read is already in storage.
                cache_.setInt(key, int(n));
                return true;
            }
            case 'f': {
                float f = std::strtof(value.c_str(), &end);
                if (value.empty() || *end) return false;
                cache_.setFloat(key, f);
                return true;
            }
            case 's':
                cache_.setString(key, value);
                return true;
            case 'b': {
                auto bytes = Base64::decode(value);
                if (!bytes) return false;
                cache_.setString(key, std::string(bytes->begin(), bytes->end()));
                return true;
            }
            default:
                return false;
        }
    }

    std::string prefix_;
    bool persistent_;
    MemoryPrefs cache_;
};

}  // namespace

std::unique_ptr<Prefs> openWebPrefs(const std::filesystem::path& folder) {
    bool persistent = WebStorage::available();
    if (!persistent)
        Log::error("prefs: the browser keeps no local storage; settings last for this visit only");
    // The closing slash ends the prefix: folder "/data" and key "volume" give
    // "/data/prefs/volume", and load cuts the same prefix off to regain the key.
    return std::make_unique<WebPrefs>((folder / "prefs").string() + "/", persistent);
}

}  // namespace tr
