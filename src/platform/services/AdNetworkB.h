/*
 * Declares the interface through which ads are initialised, loaded and shown, with a listener type
 * and an error enum for each of these steps, so a failure tells its stage by its type. Load and
 * show reports name their placement, which lets one listener serve several placements. The banner
 * goes through calls of its own and has no listener type.
 */
#pragma once
// The SDK-like front of ad network B: one network addressed by placement id, reporting through
// listener objects, plus a banner placement with plain callbacks. Listeners must outlive the
// network object; callbacks may arrive on any thread.

#include <functional>
#include <string>

namespace tr {

enum class InitErrorB { InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadErrorB { Initialize, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowErrorB {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
// The numbers are written out, so reordering the names would not change them.
enum class ShowCompletionB { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };
enum class BannerPositionB { TopCenter, BottomCenter };

const char* initErrorName(InitErrorB error);

// Its reports carry no placement id, since initialising concerns the network as a whole.
class InitListenerB {
  public:
    virtual ~InitListenerB() = default;
    virtual void OnSdkInitComplete() = 0;
    virtual void OnSdkInitFailed(InitErrorB error, const std::string& message) = 0;
};

class LoadListenerB {
  public:
    virtual ~LoadListenerB() = default;
    virtual void OnPlacementLoaded(const std::string& placementId) = 0;
    virtual void OnPlacementLoadFailed(const std::string& placementId, LoadErrorB error,
                                       const std::string& message) = 0;
};

class ShowListenerB {
  public:
    virtual ~ShowListenerB() = default;
    virtual void OnPlacementShowFailed(const std::string& placementId, ShowErrorB error,
                                       const std::string& message) = 0;
    virtual void OnPlacementShowStart(const std::string& placementId) = 0;
    virtual void OnPlacementShowClick(const std::string& placementId) = 0;
    // A skipped ad is reported here with SKIPPED, apart from a failed show, so a caller must look
    // at `state` before it counts the ad as watched.
    virtual void OnPlacementShowComplete(const std::string& placementId, ShowCompletionB state) = 0;
};

class AdNetworkB {
  public:
    // Virtual, because owners hold the network through a pointer to this base.
    virtual ~AdNetworkB() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode, InitListenerB* listener) = 0;
    virtual void load(const std::string& placementId, LoadListenerB* listener) = 0;
    virtual void show(const std::string& placementId, ShowListenerB* listener) = 0;

    // Takes no placement id: the position belongs to the banner, whichever placement fills it.
    virtual void setBannerPosition(BannerPositionB position) = 0;
    virtual void loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                            std::function<void(const std::string& message)> onError) = 0;
    virtual void showBanner(const std::string& placementId, std::function<void()> onClick,
                            std::function<void()> onHidden, std::function<void()> onShown) = 0;
    // Off the screen; loaded still.
    virtual void hideBanner() = 0;
};

}  // namespace tr
