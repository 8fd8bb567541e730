#pragma once
// Anything with an opacity a tween can fade: group faders, images, labels. fadeTarget() is the
// object whose destruction ends the fade.

#include "platform/engine/Object.h"

namespace tr {

class Fadeable {
  public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual Object& fadeTarget() = 0;
};

}  // namespace tr
