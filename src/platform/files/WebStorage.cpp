/*
 * Bridges C++ to the browser's localStorage through small JavaScript functions that catch
 * exceptions themselves. Strings go in as C pointers and come back in malloc memory, which the
 * Text handle frees once the C++ side has used or copied it. Each call goes to the browser anew;
 * nothing is cached here.
 */
#include "platform/files/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace tr {
namespace {

// Texts cross as UTF-8 strings made with malloc; the caller frees them. An exception inside the
// browser (storage off, quota) becomes a null result, its message in the second slot.
EM_JS(int, trStorageAvailable, (), {
    try {
        const s = globalThis.localStorage;
        if (!s) return 0;
        const probe = "__tap_race_probe__";
        // Only a real write shows that storage works; a browser may hand out the object and then
        // throw here.
        s.setItem(probe, "1");
        s.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, trStorageGet, (const char* key), {
    try {
        const value = globalThis.localStorage.getItem(UTF8ToString(key));
        // A stored empty text comes back as a pointer to a lone NUL, so it stays distinct from a
        // missing key, which gives 0.
        return value === null ? 0 : allocateUTF8(value);
    } catch (e) {
        return 0;
    }
});

// Null means success here, the reverse of trStorageGet; on an exception the returned text is its
// name and message.
EM_JS(char*, trStorageSet, (const char* key, const char* value), {
    try {
        globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return allocateUTF8(String((e && e.name) || e) + ": " + String((e && e.message) || ""));
    }
});

EM_JS(void, trStorageRemove, (const char* key), {
    try {
        globalThis.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(char*, trStorageKeys, (const char* prefix), {
    try {
        const p = UTF8ToString(prefix);
        const s = globalThis.localStorage;
        const keys = [];
        for (let i = 0; i < s.length; i++) {
            const k = s.key(i);
            if (k !== null && k.startsWith(p)) keys.push(k);
        }
        // One JSON array carries the list, so keys may hold any separator; no match gives [],
        // which is not a failure.
        return allocateUTF8(JSON.stringify(keys));
    } catch (e) {
        return 0;
    }
});

struct FreeText {
    void operator()(char* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, FreeText>;

}  // namespace

bool WebStorage::available() { return trStorageAvailable() != 0; }

std::optional<std::string> WebStorage::get(const std::string& key) {
    Text value(trStorageGet(key.c_str()));
    if (!value) return std::nullopt;
    return std::string(value.get());
}

bool WebStorage::set(const std::string& key, const std::string& value) {
    Text error(trStorageSet(key.c_str(), value.c_str()));
    if (!error) return true;
    Log::error("storage: cannot keep '" + key + "': " + error.get());
    return false;
}

void WebStorage::remove(const std::string& key) { trStorageRemove(key.c_str()); }

std::vector<std::string> WebStorage::keysWithPrefix(const std::string& prefix) {
    Text list(trStorageKeys(prefix.c_str()));
    if (!list) return {};
    // With exceptions off, bad JSON gives a discarded value, which is not an array and so ends as
    // an empty list.
    auto parsed = nlohmann::json::parse(list.get(), nullptr, false);
    std::vector<std::string> out;
    if (!parsed.is_array()) return out;
    for (auto& k : parsed)
        if (k.is_string()) out.push_back(k.get<std::string>());
    return out;
}

}  // namespace tr
