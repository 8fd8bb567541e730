/*
 * Turns the framework's social, store and device actions into requests to the platform's system
 * services. Texts and ids are read from the configuration through config(), built into a link or a
 * share request, and sent out through OpenUrl or SendEmail for links and share() for the share
 * sheet. Pictures are written to a file first and handed over by path. A screenshot is taken
 * later, at the end of the frame, and a ticket number decides whether its request still counts.
 * Calls that go through services() log an error and do nothing when no engine is running.
 */
#include "sdk/services/SNativeMobile.h"

#include <optional>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/render/Screenshot.h"
#include "platform/services/ConnectivityProbe.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/NativeServices.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {
namespace {

const char* const kShareSubject = "Share";

// Writes the high four bits first: '/' is 0x2F, so 2 and 15 give "%2F". The parameter is unsigned
// because a byte of 0x80 or above would otherwise become a negative index into the digit table.
void appendEscaped(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v");
    // Text of nothing but white space has no first character to keep; without this return, substr
    // would throw on npos.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

// Null when no engine is running. The error is logged here, so callers just test the pointer and
// return.
tr::NativeServices* services() {
    tr::NativeServices* s = tr::NativeServices::current();
    if (!s) tr::Log::error("SNativeMobile: no engine is running, so no system service can be reached");
    return s;
}

}  // namespace

SNativeMobile::SNativeMobile() {
    OnCompleteEmail.addListener([](EmailResult) {});
    OnCompleteRate.addListener([](RateResult) {});
    OnCompleteMessage.addListener([](MessageResult) {});
}

// A model given to Init wins; otherwise the manager is asked again on each call, so a
// configuration loaded later is picked up. The result can be null, and callers fall back to
// defaults or empty strings.
const SDataModel* SNativeMobile::config() const {
    if (data) return data;
    SDataManager* manager = SDataManager::Instance();
    return manager ? manager->Data() : nullptr;
}

// Exactly 1 means English; another value selects the VN texts. Without a configuration the answer
// is English, as IsVertical likewise answers true.
bool SNativeMobile::IsEN() const {
    const SDataModel* c = config();
    return !c || c->App.ApplyLang == 1;
}

bool SNativeMobile::IsVertical() const {
    const SDataModel* c = config();
    return !c || c->App.IsVertical == 1;
}

std::string SNativeMobile::title() const {
    const SDataModel* c = config();
    if (!c) return {};
    return IsEN() ? c->Social.TitleShareEN : c->Social.TitleShareVN;
}

std::string SNativeMobile::content() const {
    const SDataModel* c = config();
    if (!c) return {};
    return IsEN() ? c->Social.ContentShareEN : c->Social.ContentShareVN;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two escapes: "é" gives "%C3%A9". A space
// becomes "%20", not '+'. Text that is already escaped is escaped again, since '%' is not in the
// unreserved set.
std::string SNativeMobile::EscapeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c))
            out += char(c);
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string SNativeMobile::sanitizeUrl(std::string_view raw, bool storeLinks) {
    std::string url = trim(std::string(raw));
    size_t sep = url.find("://");
    if (sep == std::string::npos) return {};
    std::string scheme = tr::UrlOpener::allowedScheme(url.substr(0, sep + 1));
    bool web = scheme == "http" || scheme == "https";
    // The store scheme passes only when the caller asked for store links; other schemes are
    // refused even if allowedScheme accepts them.
    if (!web && !(storeLinks && scheme == tr::UrlOpener::kStoreScheme)) return {};
    size_t hostStart = sep + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    if (hostEnd == hostStart) return {};

    // Reserved characters keep their meaning in the link the designer wrote; anything else that is
    // not part of a link (spaces, quotes, control bytes, non-ASCII, a stray '%') is escaped.
    static const std::string_view reserved = ":/?#[]@!$&'()*+,;=";
    std::string out = scheme + "://";
    for (size_t i = hostStart; i < url.size(); ++i) {
        unsigned char c = url[i];
        // A '%' followed by two hex digits is an escape already and is kept, so "%20" does not
        // turn into "%2520". The bounds test makes a '%' within the last two characters a stray
        // one, written as "%25".
        if (c == '%' && i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2]))
            out += '%';
        else if (isUnreserved(c) || (c != '\'' && reserved.find(char(c)) != std::string_view::npos))
            out += char(c);
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string SNativeMobile::SanitizeWebUrl(std::string_view raw) {
    return sanitizeUrl(raw, false);
}

std::string SNativeMobile::SanitizeLinkUrl(std::string_view raw) {
    return sanitizeUrl(raw, true);
}

std::string SNativeMobile::GetAppUrl(const std::string& id) const {
    return std::string("https://") + kStoreWebHost + "/store/apps/details?id=" + EscapeComponent(id);
}

std::string SNativeMobile::GetRateAppUrl(const std::string& id) const {
    return std::string(tr::UrlOpener::kStoreScheme) + "://details?id=" + EscapeComponent(id);
}

std::string SNativeMobile::GetDeveloperUrl() const {
    const SDataModel* c = config();
    return std::string("https://") + kStoreWebHost +
           "/store/apps/dev?id=" + EscapeComponent(c ? c->Developer.DeveloperID : std::string());
}

std::string SNativeMobile::GetEmailUrl(const std::string& title, const std::string& body,
                                       const std::string& email) {
    // '@' stays readable in the address; everything that could start another field is escaped.
    std::string address;
    // '?', '&' and '=' are escaped here, so "a?cc=b" becomes "a%3Fcc%3Db" and stays one address
    // instead of adding a copy recipient.
    for (unsigned char c : trim(email)) {
        if (isUnreserved(c) || c == '@' || c == '+')
            address += char(c);
        else
            appendEscaped(address, c);
    }
    return "mailto:" + address + "?subject=" + EscapeComponent(title) + "&body=" + EscapeComponent(body);
}

void SNativeMobile::OpenUrl(const std::string& url) {
    if (tr::NativeServices* s = services()) s->urlOpener().open(url);
}

// Store links are refused here, because SanitizeWebUrl accepts http and https alone. A missing
// configuration gives an empty address and ends in the same logged refusal.
void SNativeMobile::GotoFanpage() {
    const SDataModel* c = config();
    std::string raw = c ? c->Social.FanpageUrl : std::string();
    std::string url = SanitizeWebUrl(raw);
    if (url.empty()) {
        tr::Log::error("SNativeMobile.GotoFanpage: not a web link, not opened: \"" + raw + "\"");
        return;
    }
    OpenUrl(url);
}

void SNativeMobile::GotoRateAppByUrl() {
    const SDataModel* c = config();
    std::string url = GetRateAppUrl(c ? c->Developer.AppID : std::string());
    if (SDataManager* flags = SDataManager::Instance()) flags->DoneRatedApp();
    OpenUrl(url);
}

// Feedback uses the store's rate link, so calling this also marks the app as rated.
void SNativeMobile::GotoUrlFeedback() {
    GotoRateAppByUrl();
}

void SNativeMobile::GoToMyStore() {
    OpenUrl(GetDeveloperUrl());
}

void SNativeMobile::SendEmail(const std::string& title, const std::string& body, const std::string& email) {
    tr::NativeServices* s = services();
    if (!s) return;
    if (!s->urlOpener().open(GetEmailUrl(title, body, email)))
        tr::Log::error("\nSNativeMobile.SendEmail: the mail program could not be started");
}

// False also covers the case of no running engine, so it does not prove that the app is absent.
bool SNativeMobile::CheckAppInstallation(const std::string& bundleId) const {
    tr::NativeServices* s = services();
    return s && s->installedApps().isInstalled(bundleId);
}

void SNativeMobile::OpenAnotherApp(const std::string& bundleId) {
    if (!CheckAppInstallation(bundleId)) return;
    if (tr::NativeServices* s = services()) s->installedApps().launch(bundleId);
}

// Each request takes a new number and compares it when the frame ends. With two requests in one
// frame, the first holds 1 while the counter is 2, so it returns before capturing. On a failed
// capture the callback is not called.
void SNativeMobile::OnTakeScreenshot(std::function<void(const std::string&)> OnComplete) {
    const std::uint64_t ticket = ++screenshotTicket_;
    atEndOfFrame([this, ticket, done = std::move(OnComplete)] {
        if (ticket != screenshotTicket_) return;  // a later request replaced this one
        std::string error;
        std::optional<std::filesystem::path> path = tr::ScreenCapture::toCache(NAME_SCREEN_SHOT_PNG, error);
        if (!path) {
            tr::Log::error("SNativeMobile.OnTakeScreenshot: " + error);
            return;
        }
        if (done) done(path->string());
    });
}

void SNativeMobile::share(const std::string& file, const std::string& subject, const std::string& title,
                          const std::string& text) {
    tr::NativeServices* s = services();
    if (!s) return;
    tr::ShareRequest request;
    request.title = title;
    request.subject = subject;
    request.text = text;
    // An empty file name means a share of text alone; pushing it would attach a file with no path.
    if (!file.empty()) request.files.push_back(file);
    s->shareSheet().share(std::move(request));
}

void SNativeMobile::ShareWithScreenshot() {
    // Title and content are read now and captured by value, so the share uses the texts as they
    // were when it was requested, not at the end of the frame.
    std::string t = title(), c = content();
    OnTakeScreenshot([this, t, c](const std::string& path) { share(path, kShareSubject, t, c); });
}

void SNativeMobile::ShareWithSprite(const std::string& spritePath) {
    if (spritePath.empty()) return;
    std::optional<std::filesystem::path> source = engine().assets().resolve(spritePath, ".png");
    // The error_code overload reports a file system problem as false instead of throwing, which
    // sends it down the same quiet return as a missing picture.
    std::error_code ec;
    if (!source || !std::filesystem::is_regular_file(*source, ec)) return;
    // The picture file is the sprite's whole texture, already PNG.
    std::optional<std::string> bytes = tr::readFile(*source);
    // The file name is fixed, so a new picture replaces the previous one instead of piling up in
    // the cache.
    std::optional<std::filesystem::path> target =
        tr::safeJoin(engine().paths().cacheDir(), NAME_SHARE_TMP_PNG);
    if (!bytes || !target || !tr::writeFileAtomic(*target, *bytes)) {
        tr::Log::error("SNativeMobile.ShareWithSprite: cannot write the picture to share");
        return;
    }
    share(target->string(), kShareSubject, title(), content());
}

void SNativeMobile::ShareWithTexture(const std::vector<std::uint8_t>* rgba, int width, int height) {
    // The product is formed in size_t, as an int product could overflow for large sizes. A 100 by
    // 50 picture must hold exactly 20000 bytes, which keeps the encoder within the buffer.
    if (!rgba || width <= 0 || height <= 0 || rgba->size() != std::size_t(width) * std::size_t(height) * 4)
        return;
    std::optional<std::filesystem::path> target =
        tr::safeJoin(engine().paths().cacheDir(), NAME_SHARE_TMP_PNG);
    if (!target ||
        !tr::savePng(tr::ScreenCapture::encoder(engine()), target->string(), width, height, *rgba)) {
        tr::Log::error("SNativeMobile.ShareWithTexture: cannot write the picture to share");
        return;
    }
    share(target->string(), kShareSubject, title(), content());
}

// The app's web page address takes the place of the configured content as the shared text.
void SNativeMobile::ShareWithUrl() {
    const SDataModel* c = config();
    share({}, kShareSubject, title(), GetAppUrl(c ? c->Developer.AppID : std::string()));
}

void SNativeMobile::ShareWithContent() {
    share({}, kShareSubject, title(), content());
}

void SNativeMobile::ShareAndroid(const std::string& fileName, const std::string& title,
                                 const std::string& body) {
    // A name of only white space counts as no file; any other name is passed on untrimmed. The
    // subject is left empty, unlike in the other shares.
    share(trim(fileName).empty() ? std::string() : fileName, {}, title, body);
}

void SNativeMobile::OnCheckInternetConnection(std::function<void(bool)> onComplete, int /*timeout*/) {
    // Started as its own action so a later screenshot cannot cancel it.
    tr::ConnectivityProbe::start(*this, std::move(onComplete), kProbeUrl, kProbeTimeoutSeconds);
}

}  // namespace InHouseSDK
