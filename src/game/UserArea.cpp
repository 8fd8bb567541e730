/*
 * Keeps one player's record and mirrors it on the zone's labels. InitData creates the record,
 * IncreaseCounter raises its score and Clear sets it back to zero; until InitData has run, taps
 * count nothing.
 */
#include "game/UserArea.h"

#include <limits>

#include "game/DataManager.h"

namespace tap_race {

std::string UserArea::NameOf(int id) {
    switch (id) {
        case 0:
            return "A";
        case 1:
            return "B";
        case 2:
            return "C";
        default:
            return "D";
    }
}

void UserArea::InitData(int id) {
    auto model = std::make_unique<UserModel>();
    model->Id = id;
    model->Name = NameOf(id);
    model->Score = 0;
    // This destroys the earlier record, so a pointer taken from Data() before this call must not
    // be used afterwards.
    data = std::move(model);
    if (tr::Text* name = tmpName.get()) {
        name->setText(data->Name);
        DataManager* manager = DataManager::Instance();
        // Without a manager or a config the name keeps the colour it has.
        GameConfig* config = manager ? manager->Config.get() : nullptr;
        if (config) name->setColor(config->NameColor(id));
    }
    ShowScore();
}

void UserArea::Clear() {
    if (data) data->Score = 0;
    if (tr::Text* counter = tmpCounter.get()) counter->setText("0");
}

void UserArea::SetLeading(bool on) {
    if (tr::GameObject* crown = leadMarker.get()) crown->setActive(on);
}

void UserArea::SetDetailsVisible(bool on) {
    // The counter's parent is what gets switched, so everything else under that parent goes with
    // the count.
    tr::Text* counter = tmpCounter.get();
    if (tr::GameObject* content = counter ? counter->gameObject().parent() : nullptr) content->setActive(on);
}

void UserArea::IncreaseCounter() {
    // The count stops at the largest int, because adding one more would be signed overflow.
    if (!data || data->Score == std::numeric_limits<int>::max()) return;
    ++data->Score;
    ShowScore();
}

void UserArea::ShowScore() {
    if (tr::Text* counter = tmpCounter.get()) counter->setText(std::to_string(data ? data->Score : 0));
}

void UserArea::Describe(tr::ComponentInfo<UserArea>& info) {
    info.field("tmpName", &UserArea::tmpName)
        .field("tmpCounter", &UserArea::tmpCounter)
        .field("leadMarker", &UserArea::leadMarker);
}

}  // namespace tap_race
