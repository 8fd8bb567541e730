#pragma once
// One layout of tap zones for one player count. Every zone's press is bound to OnClickedItem of its
// own layout, which counts it only while a match is in play.

#include <optional>
#include <vector>

#include "game/UserArea.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace tap_race {

// The zones of a layout in player order. The results popup gets this list itself, as
// `const UserAreaList*` in its show data, and must not reorder it.
using UserAreaList = std::vector<UserArea*>;

class Area : public tr::Component {
  public:
    // Designer-set: the node whose direct children are the zones.
    tr::Handle<tr::GameObject> gUser;
    // Designer-set, optional: a mark at the height where this layout's zones meet, where the board
    // places its middle texts (the screen's middle without one).
    tr::Handle<tr::GameObject> middleMark;

    int PlayerNum() const { return playerNum; }
    // Empty until the first InitData.
    const UserAreaList& Users() const;

    // Finds the zones on the first call; every call gives each zone a fresh record.
    void InitData();
    void Show();
    void Hide();
    void Clear();
    void SetDetailsVisible(bool on);
    // Crowns every zone that shares the highest count above 0; `running` false takes them all off.
    void UpdateLead(bool running);
    void OnClickedItem(UserArea* v);

    static void Describe(tr::ComponentInfo<Area>& info);

  private:
    int playerNum = 0;
    std::optional<UserAreaList> users;
};

}  // namespace tap_race
