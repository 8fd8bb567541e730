#pragma once
// The machine's own persistent prefs for tests that run on both builds: the SQLite file on the
// desktop, local storage in the browser build.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/prefs/Prefs.h"
#ifdef TR_WEB
#include "platform/files/WebStorage.h"
#include "platform/prefs/WebPrefs.h"
#else
#include "platform/prefs/SqlitePrefs.h"
#endif

namespace tr::testing_prefs {

inline std::unique_ptr<Prefs> openStoredPrefs(const std::filesystem::path& folder) {
#ifdef TR_WEB
    return openWebPrefs(folder);
#else
    return openSqlitePrefs(folder);
#endif
}

// Gone as if the folder had never been used: the folder, and in the browser build its entries.
inline void forgetStoredPrefs(const std::filesystem::path& folder) {
#ifdef TR_WEB
    for (const std::string& key : WebStorage::keysWithPrefix(folder.string() + "/"))
        WebStorage::remove(key);
#endif
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace tr::testing_prefs
