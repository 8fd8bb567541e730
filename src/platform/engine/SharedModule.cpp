/*
 * Finds functions in shared modules by name, opening each module when it is first asked for.
 * moduleEntry keeps the result of openModule per file name, and openModule tries the folders of
 * moduleFolders in turn.
 */
#include "platform/engine/SharedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace tr {

namespace {

namespace fs = std::filesystem;

struct LoadedModule {
    void* handle = nullptr;
};

std::vector<fs::path> moduleFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    // The link to the running program, so this folder does not depend on the working directory.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back(program.parent_path());
#ifdef TR_MODULE_DIR
    folders.emplace_back(TR_MODULE_DIR);
#endif
    return folders;
}

void* openModule(const std::string& file) {
    std::string reasons;
    for (const fs::path& folder : moduleFolders()) {
        fs::path candidate = folder / file;
        std::error_code error;
        if (!fs::is_regular_file(candidate, error)) continue;
        // RTLD_NOW makes an unresolved function fail here, where the next folder can be tried, not
        // at a later call.
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
        const char* why = ::dlerror();
        reasons += std::string("; ") + (why ? why : candidate.string() + " does not load");
    }
    Log::error("module: " + file + " is not available" + (reasons.empty() ? " (not found)" : reasons));
    return nullptr;
}

}  // namespace

void* moduleEntry(const std::string& file, const char* entry) {
    static std::mutex lock;
    static std::map<std::string, LoadedModule> modules;
    std::lock_guard guard(lock);
    auto [found, fresh] = modules.try_emplace(file);
    // A failed open is remembered too: its null handle stays in the map, and later calls return
    // null without another try.
    if (fresh) found->second.handle = openModule(file);
    if (!found->second.handle) return nullptr;
    void* symbol = ::dlsym(found->second.handle, entry);
    if (!symbol) Log::error("module: " + file + " has no " + entry);
    return symbol;
}

}  // namespace tr
