#pragma once
// The machine's own persistent prefs for tests that run on both builds: the SQLite file on the
// desktop, local storage in the browser build.

#include <filesystem>
#include <memory>

#include "platform/prefs/Prefs.h"
#ifdef TR_WEB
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

}  // namespace tr::testing_prefs
