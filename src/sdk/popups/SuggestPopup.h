#pragma once
// Offers one of the publisher's other games: a heading, the game's name, its picture or looping
// clip, and buttons that open its store page. It names itself SDK_SUGGEST_POPUP and binds its
// buttons itself. A game whose media cannot be shown is marked as suggested, so it is not offered
// again; closing leaves it eligible.

#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VideoSurface.h"
#include "sdk/core/SDKBasePopup.h"
#include "sdk/core/model/SuggestItemModel.h"

namespace InHouseSDK {

class SuggestPopup : public SDKBasePopup {
  public:
    static constexpr const char* kTitleEN = "BEST NEW GAME";
    static constexpr const char* kTitleVN = "GAME HOT";
    static constexpr const char* kPlayEN = "DOWNLOAD";
    static constexpr const char* kPlayVN = "CHƠI NGAY";
    // The publisher's picture, followed by Developer.AccID.
    static constexpr const char* DEFAULT_PICTURE = "Textures/Suggest/game_default_";

    // Designer-set.
    tr::Handle<tr::Button> btnClose, btnOke, btnPlayNow, btnGame;
    tr::Handle<tr::Image> imgGame;
    tr::Handle<tr::Text> lblTitle, lblPlay, lblNameGame;
    tr::Handle<tr::VideoSurface> videoGame;
    // The game shown last; none before the first Show.
    std::optional<SuggestItemModel> app;

    // DATA is the SuggestItemModel to show; anything else hides the popup at once.
    void Show(const std::any& data) override;
    void Hide() override;
    void Clear() override;

    void OnButtonOke();
    void OnButtonPlay();
    void OnButtonClose();

    void ShowVideo(const SuggestItemModel& item);
    void ShowImage(const SuggestItemModel& item);
    void ClearShow();

    static void Describe(tr::ComponentInfo<SuggestPopup>& info) {
        info.base<SDKBasePopup>();
        info.field("btnClose", &SuggestPopup::btnClose);
        info.field("btnOke", &SuggestPopup::btnOke);
        info.field("btnPlayNow", &SuggestPopup::btnPlayNow);
        info.field("btnGame", &SuggestPopup::btnGame);
        info.field("imgGame", &SuggestPopup::imgGame);
        info.field("lblTitle", &SuggestPopup::lblTitle);
        info.field("lblPlay", &SuggestPopup::lblPlay);
        info.field("lblNameGame", &SuggestPopup::lblNameGame);
        info.field("videoGame", &SuggestPopup::videoGame);
    }

  protected:
    void onCreate() override;
    // The clip's sound follows the game's sound switch while it plays; a clip that turns out not to
    // play (clips open while the popup already shows) falls back as one that failed at once would.
    void onUpdate() override;

  private:
    // Marks the game as suggested and hides: its media cannot be shown.
    void Drop(const SuggestItemModel& item);
    bool PlayVideo(const std::string& file);
    void ShowShippedVideo(const SuggestItemModel& item);

    enum class Clip { None, Downloaded, Shipped };
    Clip clip_ = Clip::None;  // the clip asked to play, until it stops or the media are cleared
};

}  // namespace InHouseSDK
