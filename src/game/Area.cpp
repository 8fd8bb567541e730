/*
 * Finds the zones under gUser once, then drives them as a group: InitData hands out records by
 * index, Clear resets the zones and UpdateLead compares their scores. OnClickedItem raises the
 * counter before it refreshes the crowns, so the lead is judged on the new score.
 */
#include "game/Area.h"

#include <algorithm>

#include "game/AudioManager.h"
#include "game/LevelManager.h"
#include "platform/engine/Log.h"

namespace tap_race {

// The empty list is static because a reference to it is returned; a local one would dangle.
const UserAreaList& Area::Users() const {
    static const UserAreaList kNone;
    return users ? *users : kNone;
}

void Area::InitData() {
    // The optional itself marks the search as done, so a layout without a holder is not searched
    // again.
    if (!users) {
        users.emplace();
        if (tr::GameObject* holder = gUser.get()) {
            for (tr::GameObject* child : holder->children())
                if (UserArea* zone = child->getComponent<UserArea>()) users->push_back(zone);
        } else {
            tr::Log::warning("Area " + gameObject().name() + ": no zone holder (gUser) set");
        }
        playerNum = int(users->size());
    }
    for (int i = 0; i < int(users->size()); ++i)
        (*users)[size_t(i)]->InitData(i);
}

void Area::Show() {
    gameObject().setActive(true);
    SetDetailsVisible(true);
    Clear();
}

void Area::Hide() {
    gameObject().setActive(false);
}

void Area::SetDetailsVisible(bool on) {
    for (UserArea* zone : Users())
        zone->SetDetailsVisible(on);
}

void Area::Clear() {
    for (UserArea* zone : Users())
        zone->Clear();
    UpdateLead(false);
}

// With scores 3, 5 and 5 the top is 5 and the last two zones are crowned; with all at 0 nobody is.
void Area::UpdateLead(bool running) {
    int top = 0;
    for (UserArea* zone : Users())
        if (const UserModel* model = zone->Data()) top = std::max(top, model->Score);
    for (UserArea* zone : Users()) {
        const UserModel* model = zone->Data();
        zone->SetLeading(running && top > 0 && model && model->Score == top);
    }
}

void Area::OnClickedItem(UserArea* v) {
    LevelManager* level = LevelManager::Instance();
    if (!v || !level || level->State != GameState::In_Game) return;
    v->IncreaseCounter();
    UpdateLead(true);
    if (!AudioManager::HasInstance()) return;
    AudioManager* audio = AudioManager::Instance();
    if (const UserModel* player = v->Data()) audio->playTap(player->Id);
    audio->Vibrate();
}

void Area::Describe(tr::ComponentInfo<Area>& info) {
    info.field("gUser", &Area::gUser)
        .field("middleMark", &Area::middleMark)
        .handler("OnClickedItem", &Area::OnClickedItem);
}

}  // namespace tap_race
