#pragma once
// The toolkit's living example and the default scene until the game exists: a button that counts,
// a toggle group that names the choice, and a bar that a looping tween fills.

#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace tr {

class Slider;
class Text;
class Toggle;

class Sandbox : public Component {
  public:
    Text* counterLabel = nullptr;
    Text* choiceLabel = nullptr;
    Slider* bar = nullptr;
    std::vector<Toggle*> choices;  // "2", "3", "4" players
    float fillSeconds = 2.0f;

    void OnClickedTapButton();
    void OnChoiceChanged();

    int taps() const { return taps_; }
    static void Describe(ComponentInfo<Sandbox>& info);

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    int taps_ = 0;
};

}  // namespace tr
