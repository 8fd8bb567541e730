#pragma once
// Frames per second and frame time over the last quarter second of real time.

#include "platform/engine/Component.h"

namespace tr {

class Text;

class FpsDisplay : public Component {
  public:
    static constexpr double kInterval = 0.25;

    void setText(Text* text) { text_ = text; }
    double fps() const { return fps_; }

  protected:
    void onUpdate() override;

  private:
    Text* text_ = nullptr;
    double elapsed_ = 0;
    double lastReal_ = -1;
    int frames_ = 0;
    double fps_ = 0;
};

}  // namespace tr
