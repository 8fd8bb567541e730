#pragma once
// The framework's calls into the operating system: screenshots and sharing, store and web pages,
// the rate link, the feedback e-mail, other installed games and the connectivity probe. Links built
// from configuration values are escaped, so a hostile id cannot change their scheme or parameters.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

namespace InHouseSDK {

struct SDataModel;

enum class EmailResult { Cancel = 0, Save = 1, Sent = 2, Fail = 3 };
enum class RateResult { No = 0, Oke = 1 };
enum class MessageResult { Oke = 0 };

class SNativeMobile : public tr::Component {
  public:
    // The store's web host, for the web addresses of app and developer pages (a setting).
    static constexpr const char* kStoreWebHost = "apps.store.example";
    // Where the connectivity probe asks (a setting), and its fixed time-out.
    static constexpr const char* kProbeUrl = "https://example.com/";
    static constexpr double kProbeTimeoutSeconds = 3;

    static constexpr const char* NAME_SCREEN_SHOT_PNG = "screenshot.png";
    static constexpr const char* NAME_SHARE_TMP_PNG = "sharetmp.png";

    // The framework configuration; when none was given, the configuration manager's is read.
    SDataModel* data = nullptr;

    // Never raised on this platform; each starts with one handler that does nothing.
    tr::UiEvent<EmailResult> OnCompleteEmail;
    tr::UiEvent<RateResult> OnCompleteRate;
    tr::UiEvent<MessageResult> OnCompleteMessage;

    SNativeMobile();

    void Init(SDataModel* model) { data = model; }

    // Replaces an earlier screenshot still waiting for the end of its frame (only its callback is
    // dropped); a pending connectivity probe is left alone. The callback gets the PNG's full path.
    void OnTakeScreenshot(std::function<void(const std::string&)> OnComplete);
    void ShareWithScreenshot();
    // An assets path of a PNG picture; nothing when it does not exist.
    void ShareWithSprite(const std::string& spritePath);
    // WIDTH * HEIGHT * 4 RGBA bytes, rows top to bottom; nothing when absent or of the wrong size.
    void ShareWithTexture(const std::vector<std::uint8_t>* rgba, int width, int height);
    void ShareWithUrl();
    void ShareWithContent();
    void ShareAndroid(const std::string& fileName, const std::string& title, const std::string& body);

    void GotoFanpage();
    // Marks the app as rated (before, and whatever the outcome of, the opening), then opens the
    // store's rate link for this app.
    void GotoRateAppByUrl();
    void GotoUrlFeedback();
    // Opens the publisher's page on the store.
    void GoToMyStore();

    std::string GetAppUrl(const std::string& id) const;
    std::string GetRateAppUrl(const std::string& id) const;
    std::string GetDeveloperUrl() const;

    // Opens the mail program on a new message to EMAIL.
    void SendEmail(const std::string& title, const std::string& body, const std::string& email);
    static std::string GetEmailUrl(const std::string& title, const std::string& body,
                                   const std::string& email);

    bool CheckAppInstallation(const std::string& bundleId) const;
    void OpenAnotherApp(const std::string& bundleId);

    // Always 3 seconds, whatever `timeout` says; the callback gets whether an answer came.
    void OnCheckInternetConnection(std::function<void(bool)> onComplete, int timeout);

    bool IsEN() const;
    bool IsVertical() const;
    bool IsTablet() const { return false; }
    bool IsNativeRate() const { return false; }
    bool IsDoneMoreApp() const { return true; }
    // No native rating or message boxes here.
    void GotoRateAppByNative() {}
    void ShowMessage(const std::string&, const std::string&, const std::string&) {}
    void ShowMessagePopup(const std::string& content) { ShowMessage("Ops!", content, "Oke"); }
    void ContactUs() {}

    // Every byte but letters, digits and "-._~" as %XX: safe inside a query value or path segment.
    static std::string EscapeComponent(std::string_view text);
    // An http(s) link from outside data with every byte that does not belong in a link escaped;
    // empty when it is not a web link with a host.
    static std::string SanitizeWebUrl(std::string_view url);
    // The same for a link that may also lead to the store app ("market://details?id=...").
    static std::string SanitizeLinkUrl(std::string_view url);

  private:
    static std::string sanitizeUrl(std::string_view url, bool storeLinks);
    const SDataModel* config() const;
    std::string title() const;
    std::string content() const;
    void share(const std::string& file, const std::string& subject, const std::string& title,
               const std::string& text);
    void OpenUrl(const std::string& url);

    std::uint64_t screenshotTicket_ = 0;  // the latest screenshot; an older one finishing is dropped
};

}  // namespace InHouseSDK
