/*
 * Keeps a list of reminders in memory and in a JSON file, and turns those whose time has come into
 * banners that a tap removes. The constructor loads the list, which stays sorted by id with one
 * entry per id; schedule and cancelAll change it and write the whole list out again. deliverDue is
 * the path from list to screen: it takes out what is due, saves the rest, then hands the removed
 * ones to showBanners. isoUtc and parseIsoUtc translate due times between the file's text and the
 * Unix milliseconds used in memory.
 */
#include "platform/services/FileNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/files/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tr {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The banners, in canvas units of a 1080 x 1920 screen.
constexpr float kMargin = 32;
// With the gap below, one banner's top edge lies 200 + 16 = 216 units under the previous one's.
constexpr float kBannerHeight = 200;
constexpr float kGap = 16;
constexpr float kIconSide = 112;

// The due time is written in whole seconds, so its milliseconds do not survive a restart: 1500 is
// stored as 1970-01-01T00:00:01Z and read back as 1000.
OrderedJson toJson(const LocalNotification& n) {
    return OrderedJson{{"id", n.id},       {"channel", n.channel},
                       {"title", n.title}, {"text", n.text},
                       {"icon", n.icon},   {"due", FileNotifications::isoUtc(n.dueMillis)}};
}

// Only an integer id and a readable due time are required. Any other field that is missing or not
// a string becomes empty, so such an entry still loads.
std::optional<LocalNotification> fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto id = j.find("id");
    auto due = text("due");
    if (id == j.end() || !id->is_number_integer() || !due) return std::nullopt;
    std::optional<std::int64_t> dueMillis = FileNotifications::parseIsoUtc(*due);
    if (!dueMillis) return std::nullopt;
    LocalNotification n;
    n.id = id->get<int>();
    n.channel = text("channel").value_or("");
    n.title = text("title").value_or("");
    n.text = text("text").value_or("");
    n.icon = text("icon").value_or("");
    n.dueMillis = *dueMillis;
    return n;
}

Text& label(GameObject& node, const std::string& text, float size, Color color, bool bold) {
    auto& t = node.addComponent<Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setBold(bold);
    // Must stay off, or markup in a reminder would be interpreted instead of shown as typed.
    t.setRichText(false);  // reminder texts come from outside data
    t.setAlignment(TextAlignment::MiddleLeft);
    // Lets a tap on the words reach the banner behind them, which carries the button.
    t.setRaycastTarget(false);
    return t;
}

}  // namespace

FileNotifications::FileNotifications(Engine& engine)
    : engine_(engine), file_(engine.paths().dataDir() / kFileName) {
    load();
}

FileNotifications::~FileNotifications() {
    // The root was marked to outlive scene loads, so it has to be removed here; during engine
    // shutdown it is left alone.
    if (GameObject* root = banners_.get(); root && !engine_.shuttingDown()) root->destroy();
}

void FileNotifications::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::optional<std::string> text = readFile(file_);
    // Parsing without exceptions gives a discarded value for bad JSON, and an unreadable file
    // gives null. Neither is an array, so both take the set-aside path below, as does valid JSON
    // of another shape.
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_array()) {
        std::filesystem::path aside = file_;
        aside += ".broken";
        std::filesystem::rename(file_, aside, ec);
        Log::error("reminders: " + file_.string() + " is not a list of reminders; kept as " + aside.string() +
                   ", starting with none");
        return;
    }
    for (const nlohmann::json& entry : doc) {
        if (std::optional<LocalNotification> n = fromJson(entry)) {
            // When the file repeats an id, the later entry wins.
            std::erase_if(list_, [&](const LocalNotification& o) { return o.id == n->id; });
            list_.push_back(std::move(*n));
        } else {
            Log::warning("reminders: an entry of " + file_.string() +
                         " without an id or a due time is dropped");
        }
    }
    std::sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
}

bool FileNotifications::save() {
    OrderedJson doc = OrderedJson::array();
    for (const LocalNotification& n : list_)
        doc.push_back(toJson(n));
    return writeFileAtomic(file_, doc.dump(2) + "\n");
}

bool FileNotifications::schedule(const LocalNotification& notification) {
    // Scheduling an id that is already pending replaces that reminder. The change stays in memory
    // even when the save fails and false is returned.
    std::erase_if(list_, [&](const LocalNotification& n) { return n.id == notification.id; });
    list_.push_back(notification);
    std::sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return save();
}

bool FileNotifications::cancelAll() {
    list_.clear();
    return save();
}

std::vector<LocalNotification> FileNotifications::deliverDue(std::int64_t nowMillis) {
    std::vector<LocalNotification> due;
    for (const LocalNotification& n : list_)
        if (n.dueMillis <= nowMillis) due.push_back(n);
    // Returning early also avoids rewriting the file on each call that finds nothing due.
    if (due.empty()) return due;
    // The condition must match the one that filled the result above, or a reminder would be lost
    // or delivered twice. Saving before the banners appear keeps delivered reminders from coming
    // back at the next start.
    std::erase_if(list_, [&](const LocalNotification& n) { return n.dueMillis <= nowMillis; });
    save();
    // Latest due time first, the order in which showBanners fills the screen downwards.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueMillis > b.dueMillis; });
    showBanners(due);
    return due;
}

void FileNotifications::showBanners(const std::vector<LocalNotification>& shown) {
    Scene& scene = engine_.scene();
    GameObject* root = banners_.get();
    if (!root) {
        root = &scene.create(kBannersName);
        // The root and its banners stay up when the game changes scenes; later deliveries find it
        // through the handle and add to it.
        root->keepAcrossLoads();
        root->addComponent<CanvasScaler>().setReferenceResolution({1080, 1920});
        root->addComponent<Canvas>().setSortOrder(kSortOrder);
        banners_ = root;
    }
    // Newest on top, as a phone stacks them.
    float top = kMargin + float(root->childCount()) * (kBannerHeight + kGap);
    // Starting from an empty root, the banners' top edges lie at 32, 248 and 464 units below the
    // screen's top.
    for (const LocalNotification& n : shown) {
        GameObject& banner = scene.create("NOTIFICATION_" + std::to_string(n.id), root);
        RectTransform& r = banner.rect();
        // Anchored to the full width of the top edge, so the negative width delta is the margin on
        // both sides: 1080 - 64 = 1016 units on a canvas 1080 wide.
        r.setAnchors({0, 1}, {1, 1});
        r.setPivot({0.5f, 1});
        r.setSizeDelta({-2 * kMargin, kBannerHeight});
        r.setAnchoredPosition({0, -top});
        top += kBannerHeight + kGap;
        Image& back = banner.addComponent<Image>();
        back.setColor({0.97f, 0.97f, 0.99f, 0.97f});
        back.setCornerRadius(40);
        // The listener holds handles instead of pointers because either object may be gone by the
        // time it runs; get() then yields null.
        Handle<GameObject> self(&banner);
        Handle<GameObject> group(root);
        banner.addComponent<Button>().onClick().addListener([self, group] {
            GameObject* b = self.get();
            if (!b) return;
            b->destroy();
            if (GameObject* g = group.get(); g && g->children().empty()) g->destroy();
        });

        GameObject& icon = scene.create("Icon", &banner);
        icon.rect().setAnchors({0, 0.5f}, {0, 0.5f});
        icon.rect().setSizeDelta({kIconSide, kIconSide});
        icon.rect().setAnchoredPosition({kMargin + kIconSide / 2, 0});
        Image& iconImage = icon.addComponent<Image>();
        iconImage.setColor({0.94f, 0.28f, 0.44f, 1});
        iconImage.setCornerRadius(28);
        iconImage.setRaycastTarget(false);

        // Texts start at 2 * 32 + 112 = 176, one margin to the right of the icon. In a banner 1016
        // wide this leaves 1016 - 176 - 32 = 808 units for them.
        const float textLeft = 2 * kMargin + kIconSide;
        auto line = [&](const char* name, float y, float height) -> GameObject& {
            GameObject& node = scene.create(name, &banner);
            node.rect().setAnchors({0, 1}, {1, 1});
            node.rect().setPivot({0, 1});
            node.rect().setSizeDelta({-textLeft - kMargin, height});
            node.rect().setAnchoredPosition({textLeft, -y});
            return node;
        };
        // The title covers 26 to 86 and the body 90 to 180 of the 200 units of height; changing
        // one of these numbers means checking the others.
        label(line("Title", 26, 60), n.title, 40, {0.1f, 0.09f, 0.18f, 1}, true);
        Text& body = label(line("Text", 90, 90), n.text, 34, {0.25f, 0.24f, 0.33f, 1}, false);
        body.setWrap(true);
        // The body shrinks to fit its two or so lines of space, and the maximum keeps a short text
        // from growing past 34.
        body.setAutoSize(true);
        body.setMaxSize(34);
    }
}

std::string FileNotifications::isoUtc(std::int64_t unixMillis) {
    // Rounds down for times before 1970 too, where plain division would round towards zero: -1
    // gives second -1, which is 23:59:59 on 31 December 1969.
    std::int64_t seconds = unixMillis / 1000 - (unixMillis % 1000 < 0 ? 1 : 0);
    std::time_t t = std::time_t(seconds);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<std::int64_t> FileNotifications::parseIsoUtc(std::string_view text) {
    // The %n count does not add to the six conversions. Requiring exactly 19 characters rejects
    // shortened fields such as "2026-1-3", and it guarantees that the substr below starts inside
    // the text or at its end.
    int y, mo, d, h, mi, s, used = 0;
    std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != 19)
        return std::nullopt;
    std::string_view rest = text.substr(19);
    int millis = 0;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        int digits = 0;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            // Digits after the third are read but ignored, so .1239 counts as 123 ms.
            if (digits < 3) millis = millis * 10 + (rest.front() - '0');
            ++digits;
            rest.remove_prefix(1);
        }
        if (digits == 0) return std::nullopt;
        // Pads short fractions to milliseconds: .25 has collected 25 and becomes 250.
        for (; digits < 3; ++digits)
            millis *= 10;
    }
    if (rest != "Z" && rest != "+00:00") return std::nullopt;
    // A day the month lacks (30 February) names no moment, not a day of the next month.
    if (!isCalendarDate(y, mo, d) || h > 23 || mi > 59 || s > 60) return std::nullopt;
    std::tm utc{};
    utc.tm_year = y - 1900;
    utc.tm_mon = mo - 1;
    utc.tm_mday = d;
    utc.tm_hour = h;
    utc.tm_min = mi;
    utc.tm_sec = s;
    // timegm reads the fields as UTC whatever the local time zone is. Second 60, which the check
    // above lets through, is carried over, so 10:00:60 becomes 10:01:00.
    std::time_t t = timegm(&utc);
    return std::int64_t(t) * 1000 + millis;
}

}  // namespace tr
