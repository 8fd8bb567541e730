#pragma once
// The group fader: an opacity that multiplies down the node's subtree, a switch that makes the
// subtree's controls non-interactable, and one that hides the whole subtree from touches.

#include "platform/engine/Component.h"
#include "platform/ui/Fadeable.h"

namespace tr {

class CanvasGroup : public Component, public Fadeable {
  public:
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override;
    Object& fadeTarget() override { return *this; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // The product of the enabled groups' opacities on `node` and its ancestors.
    static float groupAlpha(const GameObject& node);
    // False when an enabled group on `node` or above is not interactable.
    static bool groupsAllowInteraction(const GameObject& node);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace tr
