#pragma once
// The running engine's bridge to the machine's own services: URL opener, clipboard, share sheet and
// the list of installed games. Each target's composition root makes it from its own backends and
// puts it into the engine's services.

#include <filesystem>
#include <memory>

namespace tr {

class Clipboard;
class Engine;
class InstalledApps;
class ShareSheet;
class UrlOpener;

class NativeServices {
  public:
    // The opener records in DATA/opened-urls.txt when headless.
    static constexpr const char* kOpenedUrlsName = "opened-urls.txt";
    // Where "save image" puts its copies, under DATA.
    static constexpr const char* kSharedFolder = "shared";

    // The services of the running engine; none while no engine exists or none was put in.
    static NativeServices* current();

    // The share sheet keeps its copies under DATA/shared.
    NativeServices(Engine& engine, std::unique_ptr<UrlOpener> urlOpener, std::unique_ptr<Clipboard> clipboard,
                   std::unique_ptr<InstalledApps> installedApps);
    ~NativeServices();
    NativeServices(const NativeServices&) = delete;
    NativeServices& operator=(const NativeServices&) = delete;

    UrlOpener& urlOpener() { return *urlOpener_; }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);
    Clipboard& clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard);
    ShareSheet& shareSheet() { return *shareSheet_; }
    InstalledApps& installedApps() { return *installedApps_; }

  private:
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<ShareSheet> shareSheet_;  // after the clipboard it copies to
    std::unique_ptr<InstalledApps> installedApps_;
};

}  // namespace tr
