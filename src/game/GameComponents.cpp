/*
 * Ties each component class of the game to the name that templates use for it. A name here must
 * match the text in the templates, so changing one means changing both. Most classes supply their
 * fields through their own Describe; the tap zone adds its properties here instead.
 */
#include "game/GameComponents.h"

#include "game/Area.h"
#include "game/AudioManager.h"
#include "game/BannerClearance.h"
#include "game/CountTimeUI.h"
#include "game/DataManager.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/MirrorText.h"
#include "game/PopupChoose.h"
#include "game/PopupOver.h"
#include "game/PopupTutorial.h"
#include "game/ScreenMain.h"
#include "game/TapPulse.h"
#include "game/Timer.h"
#include "game/TwoSided.h"
#include "game/UserArea.h"
#include "game/UserScore.h"
#include "game/WideRect.h"
#include "game/ZoneKeyTap.h"
#include "platform/assets/ComponentRegistry.h"

namespace tap_race {

// Needs the registry only for the length of the call; the UI layer's classes must already be in
// it.
void registerGameComponents(tr::ComponentRegistry& registry) {
    registry.add<GameManager>("GameManager");
    registry.add<GameConfig>("GameConfig");
    registry.add<BannerClearance>("BannerClearance");
    registry.add<DataManager>("DataManager");
    registry.add<AudioManager>("AudioManager");
    registry.add<LevelManager>("LevelManager");

    registry.add<ScreenMain>("ScreenMain");
    registry.add<Area>("Area");
    registry.add<UserArea>("UserArea");
    registry.add<Timer>("Timer");
    registry.add<CountTimeUI>("CountTimeUI");
    registry.add<TapPulse>("TapPulse");
    registry.add<WideRect>("WideRect");
    registry.add<TwoSided>("TwoSided");
    registry.add<MirrorText>("MirrorText");
    // Both entries are properties, so a template value goes through a setter rather than straight
    // into a field. The setter for key comes from the base class tr::KeyTap, the one for wideKey
    // from ZoneKeyTap itself.
    registry.add<ZoneKeyTap>("ZoneKeyTap", [](tr::ComponentInfo<ZoneKeyTap>& i) {
        i.property("key", &tr::KeyTap::setKey).property("wideKey", &ZoneKeyTap::setWideKey);
    });

    registry.add<UserScore>("UserScore");
    registry.add<PopupOver>("PopupOver");
    registry.add<PopupChoose>("PopupChoose");
    registry.add<PopupTutorial>("PopupTutorial");
}

}  // namespace tap_race
