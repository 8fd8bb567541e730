#pragma once
// One tap zone: the record of the player who owns it, and the labels with the player's letter and
// running count.

#include <memory>
#include <string>

#include "game/UserModel.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace tap_race {

class UserArea : public tr::Component {
  public:
    tr::Handle<tr::Text> tmpName;
    tr::Handle<tr::Text> tmpCounter;
    // The crown shown while this zone leads the match (designer-set, optional).
    tr::Handle<tr::GameObject> leadMarker;

    // None until InitData.
    UserModel* Data() const { return data.get(); }

    // A fresh record for player `id`, named and coloured after it.
    void InitData(int id);
    void Clear();
    // The zone's badge and count; hidden while a popup covers the board, so none peeks around it.
    void SetDetailsVisible(bool on);
    void SetLeading(bool on);
    void IncreaseCounter();

    // "A", "B", "C" for ids 0 to 2; "D" for every other id.
    static std::string NameOf(int id);

    static void Describe(tr::ComponentInfo<UserArea>& info);

  private:
    void ShowScore();

    std::unique_ptr<UserModel> data;
};

}  // namespace tap_race
