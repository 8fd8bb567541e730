#pragma once
// The browser's local storage as a small synchronous key-value store of texts: what the page keeps
// between visits. Every call is safe when storage is switched off or full; it then reports failure.

#include <optional>
#include <string>
#include <vector>

namespace tr {

class WebStorage {
  public:
    // False when the browser refuses storage (switched off, or a private window that has none).
    static bool available();
    static std::optional<std::string> get(const std::string& key);
    // False (the reason logged) when the browser does not keep it, for instance when full.
    static bool set(const std::string& key, const std::string& value);
    static void remove(const std::string& key);
    // Every stored key that starts with `prefix`, in no particular order.
    static std::vector<std::string> keysWithPrefix(const std::string& prefix);
};

}  // namespace tr
