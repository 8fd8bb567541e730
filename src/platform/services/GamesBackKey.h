#pragma once
// The back key of a games-service screen: closes it, but only when no other such screen is drawn
// above it, so one press closes one screen.

#include <functional>

#include "platform/engine/Component.h"

namespace tr {

class GamesBackKey : public Component {
  public:
    void setup(int sortOrder, std::function<void()> action) {
        sortOrder_ = sortOrder;
        action_ = std::move(action);
    }
    int sortOrder() const { return sortOrder_; }

  protected:
    void onUpdate() override;

  private:
    int sortOrder_ = 0;
    std::function<void()> action_;
};

}  // namespace tr
