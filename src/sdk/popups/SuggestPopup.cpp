/*
 * Shows one promoted game and keeps track of whether it may be offered again. Show copies the item
 * into app, sets the texts and hands over to ShowVideo or ShowImage, which try the downloaded
 * media before the shipped ones. Media that are missing or broken mostly end in Drop, which marks
 * the game as suggested and hides. clip_ remembers which source is playing, so onUpdate can tell a
 * clip that failed late from one that was stopped on purpose. ClearShow resets the media before
 * each new item and on every Hide and Clear.
 */
#include "sdk/popups/SuggestPopup.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

#include "foundation/log/SLogger.h"
#include "platform/engine/Engine.h"
#include "platform/files/Paths.h"
#include "platform/render/PictureDecoder.h"
#include "platform/services/NativeServices.h"
#include "platform/services/UrlOpener.h"
#include "sdk/core/SAudioHook.h"
#include "sdk/core/SConstant.h"
#include "sdk/core/SDataManager.h"
#include "sdk/core/SLower.h"
#include "sdk/core/SManager.h"
#include "sdk/core/STrim.h"
#include "sdk/core/model/SDataModel.h"
#include "sdk/popups/SPopupEvents.h"
#include "sdk/services/SNativeMobile.h"
#include "sdk/services/SSuggestApp.h"

namespace InHouseSDK {

namespace fs = std::filesystem;

namespace {

// Skips an unset button. The listener resolves its handle at click time, so a click after the
// popup is gone does nothing.
void bind(tr::Handle<tr::Button>& button, SuggestPopup& popup, void (SuggestPopup::*method)(),
          const char* label) {
    tr::Button* b = button.get();
    if (!b) return;
    tr::Handle<SuggestPopup> self(&popup);
    b->onClick().addListener(
        [self, method] {
            if (SuggestPopup* p = self.get()) (p->*method)();
        },
        label);
}

void popupWarning(const std::string& line) {
    SLogger::Log(Channel::InHouseSDK, Priority::Warning, "SuggestPopup: " + line);
}

SSuggestApp* resources() {
    SManager* manager = SManager::Instance();
    return manager ? manager->Suggest() : nullptr;
}

void markSuggested(const std::string& id) {
    if (SDataManager* data = SDataManager::Instance()) data->DoneSuggestApp(id);
}

// The error_code overload makes an unreadable path count as no file instead of throwing; a
// directory does not count either.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

void SuggestPopup::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_SUGGEST_POPUP);
    bind(btnClose, *this, &SuggestPopup::OnButtonClose, "SuggestPopup.OnButtonClose");
    bind(btnOke, *this, &SuggestPopup::OnButtonOke, "SuggestPopup.OnButtonOke");
    bind(btnPlayNow, *this, &SuggestPopup::OnButtonPlay, "SuggestPopup.OnButtonPlay");
    // The play button, the game button and the picture, if it carries a button of its own, all act
    // as one: each opens the store page.
    bind(btnGame, *this, &SuggestPopup::OnButtonPlay, "SuggestPopup.OnButtonPlay");
    if (tr::Image* picture = imgGame.get()) {
        tr::Handle<tr::Button> pictureButton = picture->getComponent<tr::Button>();
        bind(pictureButton, *this, &SuggestPopup::OnButtonPlay, "SuggestPopup.OnButtonPlay");
    }
}

void SuggestPopup::Show(const std::any& data) {
    SDKBasePopup::Show(data);
    // The pointer form of any_cast gives null for any other type, where the reference form would
    // throw.
    const SuggestItemModel* item = std::any_cast<SuggestItemModel>(&data);
    if (!item) {
        Hide();
        return;
    }
    // Any language but 0 reads English here (the share texts of the native services want exactly 1).
    SDataModel* config = SManager::Instance() ? SManager::Instance()->Data() : nullptr;
    bool english = !config || config->App.ApplyLang != 0;
    if (tr::Text* title = lblTitle.get()) title->setText(english ? kTitleEN : kTitleVN);
    if (tr::Text* play = lblPlay.get()) play->setText(english ? kPlayEN : kPlayVN);
    // The copy outlives the caller's data: the buttons and onUpdate read it long after Show
    // returns.
    app = *item;
    if (tr::Text* name = lblNameGame.get()) name->setText(item->GameName);
    SPopupEvents::Record("s_suggest_show_" + item->GameID);
    std::string type = SLower(item->Type);
    if (type == "video")
        ShowVideo(*app);
    else if (type == "image")
        ShowImage(*app);
    else
        ClearShow();  // other kinds show the texts only
}

// Leaves app in place, which OnButtonClose relies on when it records its label after hiding.
void SuggestPopup::Hide() {
    SDKBasePopup::Hide();
    ClearShow();
}

void SuggestPopup::Clear() {
    SDKBasePopup::Clear();
    ClearShow();
}

void SuggestPopup::OnButtonOke() {
    OnButtonPlay();
}

void SuggestPopup::OnButtonPlay() {
    if (!app) return;
    // A copy of its own, so the id recorded at the end is the one marked, whatever the calls in
    // between do to app. Without an item the press is ignored, sound included.
    SuggestItemModel item = *app;
    SAudioHook::PlayButton();
    // Marked before the store opens, and marked even if there are no native services to open it.
    markSuggested(item.GameID);
    if (SNativeMobile* native = SPopupEvents::Native("open the promoted game's store page"))
        if (tr::NativeServices* services = tr::NativeServices::current())
            services->urlOpener().open(native->GetAppUrl(item.AppID));
    Hide();
    SPopupEvents::Record("s_suggest_choose_" + item.GameID);
}

void SuggestPopup::OnButtonClose() {
    SAudioHook::PlayButton();
    Hide();
    // Closing does not use the game up: it may be offered again at a later start.
    if (app) SPopupEvents::Record("s_suggest_cancel_" + app->GameID);
}

void SuggestPopup::Drop(const SuggestItemModel& item) {
    markSuggested(item.GameID);
    Hide();
}

void SuggestPopup::onUpdate() {
    SDKBasePopup::onUpdate();
    tr::VideoSurface* video = videoGame.get();
    if (!video) return;
    // Applied on every update, so a change of the sound setting reaches a clip already running.
    if (video->playing()) return video->setVolume(SAudioHook::SoundVolume());
    if (clip_ == Clip::None || !app) return;
    // Resetting clip_ first makes each failure handled once. It must also precede
    // ShowShippedVideo, which may set clip_ to Shipped. A failed download thus gets one more try
    // with the shipped clip, while a failed shipped clip is only logged.
    Clip failed = std::exchange(clip_, Clip::None);
    try {
        if (failed == Clip::Downloaded)
            ShowShippedVideo(*app);
        else
            popupWarning("the clip of " + app->GameID + " cannot be played");
    } catch (const std::exception& e) {
        popupWarning(std::string("the clip cannot be shown: ") + e.what());
    }
}

// The surface becomes active only once the file has opened, so a failure leaves it as ClearShow
// left it. The caller sets clip_, as only it knows where the file came from.
bool SuggestPopup::PlayVideo(const std::string& file) {
    tr::VideoSurface* video = videoGame.get();
    if (!video) return false;
    video->setVolume(SAudioHook::SoundVolume());
    if (!video->open(file)) return false;
    video->gameObject().setActive(true);
    video->play(true);
    return true;
}

void SuggestPopup::ShowVideo(const SuggestItemModel& item) {
    try {
        ClearShow();
        if (!tr::hasVideoPlayer()) {
            // Nothing here can play clips: the game is not used up, another platform may show it.
            popupWarning("no video player on this platform; " + item.GameID + " is not offered");
            Hide();
            return;
        }
        SSuggestApp* suggest = resources();
        std::string downloaded = suggest ? suggest->GetRemoteVideoPath(item.GameID) : std::string();
        // A download that is absent or will not open falls through to the shipped clip.
        if (isFile(downloaded) && PlayVideo(downloaded)) {
            clip_ = Clip::Downloaded;
            return;
        }
        ShowShippedVideo(item);
    } catch (const std::exception& e) {
        popupWarning(std::string("the clip cannot be shown: ") + e.what());
    }
}

// An entry with no path or no file is dropped for good. A file that exists but does not open is
// only logged: the popup stays up with its texts and the game stays eligible.
void SuggestPopup::ShowShippedVideo(const SuggestItemModel& item) {
    std::string local = STrim(item.LocalPath);
    if (local.empty()) {
        // No clip, or a downloaded one that does not play: a broken entry is not offered again.
        Drop(item);
        return;
    }
    std::optional<fs::path> shipped = engine().assets().resolve(local, ".mp4");
    if (!shipped || !isFile(shipped->string())) {
        popupWarning("the shipped clip " + local + " of " + item.GameID + " is missing");
        Drop(item);
        return;
    }
    if (PlayVideo(shipped->string()))
        clip_ = Clip::Shipped;
    else
        popupWarning("the clip of " + item.GameID + " cannot be played");
}

// Tries the downloaded picture, then the shipped one at LocalPath, then the publisher's default;
// with none of them the game is dropped. A downloaded file that is empty or does not decode drops
// the game at once, without trying the others.
void SuggestPopup::ShowImage(const SuggestItemModel& item) {
    try {
        ClearShow();
        tr::Image* picture = imgGame.get();
        SSuggestApp* suggest = resources();
        std::string downloaded = suggest ? suggest->GetRemoteImagePath(item.GameID) : std::string();
        if (isFile(downloaded)) {
            std::optional<std::string> bytes = tr::readFile(downloaded);
            if (!bytes || bytes->empty()) {
                Drop(item);
                return;
            }
            // The picture's own header gives its size; ResW and ResH are not trusted for memory.
            std::string error;
            std::optional<tr::Picture> decoded = tr::decodePng(*bytes, error);
            if (!decoded) {
                popupWarning("the picture of " + item.GameID + " cannot be shown: " + error);
                Drop(item);
                return;
            }
            // Checked after decoding, so a broken picture is dropped even where the popup has no
            // image to show it in. A missing image alone does not use the game up.
            if (!picture) return;
            picture->setPicture(std::make_shared<tr::Picture>(std::move(*decoded)));
            picture->gameObject().setActive(true);
            return;
        }
        std::string sprite;
        std::string local = STrim(item.LocalPath);
        tr::Assets& assets = engine().assets();
        if (!local.empty() && assets.exists(local, ".png")) sprite = local;
        if (sprite.empty()) {
            SDataModel* config = SManager::Instance() ? SManager::Instance()->Data() : nullptr;
            // An AccID of "7" gives "Textures/Suggest/game_default_7". Without a config there is
            // no id to append, so the default is not tried.
            std::string fallback = std::string(DEFAULT_PICTURE) + (config ? config->Developer.AccID : "");
            if (config && assets.exists(fallback, ".png")) {
                sprite = fallback;
                // The default picture belongs to the publisher and not to this game, so the game's
                // name is taken away from beside it.
                if (tr::Text* name = lblNameGame.get()) name->setText("");
            }
        }
        if (sprite.empty()) {
            Drop(item);
            return;
        }
        if (!picture) return;
        picture->setSprite(sprite);
        picture->gameObject().setActive(true);
    } catch (const std::exception& e) {
        popupWarning(std::string("the picture cannot be shown: ") + e.what());
    }
}

void SuggestPopup::ClearShow() {
    // Reset along with the stop; otherwise the next onUpdate would take the silent surface for a
    // failed clip and start the fallback.
    clip_ = Clip::None;
    if (tr::VideoSurface* video = videoGame.get()) {
        video->stop();
        video->gameObject().setActive(false);
    }
    if (tr::Image* picture = imgGame.get()) {
        // ShowImage fills either the picture or the sprite, so both are emptied; a leftover would
        // carry over to the next game.
        picture->setPicture(nullptr);
        picture->setSprite("");
        picture->gameObject().setActive(false);
    }
}

}  // namespace InHouseSDK
