#pragma once
// Shortcuts for the usual tweens of the UI: moves and scales of a rectangle, fades, and values of
// a component. Each tween is targeted at what it changes, so it stops silently once that is gone.

#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace tr {

class Fadeable;
class Object;
class RectTransform;

std::shared_ptr<Tween> moveLocal(Tweens& tweens, RectTransform& rect, Vec3 to, double duration);
// One axis; the others are left as they are at every step.
std::shared_ptr<Tween> moveLocalX(Tweens& tweens, RectTransform& rect, float to, double duration);
std::shared_ptr<Tween> moveLocalY(Tweens& tweens, RectTransform& rect, float to, double duration);
std::shared_ptr<Tween> moveLocalZ(Tweens& tweens, RectTransform& rect, float to, double duration);

std::shared_ptr<Tween> scaleTo(Tweens& tweens, RectTransform& rect, Vec3 to, double duration);
std::shared_ptr<Tween> scaleTo(Tweens& tweens, RectTransform& rect, float to, double duration);

std::shared_ptr<Tween> fadeTo(Tweens& tweens, Fadeable& fadeable, float to, double duration);

// A value of `target` (a bar's fill, a label's number) through its getter and setter.
std::shared_ptr<Tween> valueTo(Tweens& tweens, Object& target, std::function<float()> get,
                               std::function<void(float)> set, float to, double duration);
std::shared_ptr<Tween> valueTo(Tweens& tweens, Object& target, std::function<void(float)> set, float from,
                               float to, double duration);
std::shared_ptr<Tween> valueToInt(Tweens& tweens, Object& target, std::function<int()> get,
                                  std::function<void(int)> set, int to, double duration);
std::shared_ptr<Tween> valueToInt(Tweens& tweens, Object& target, std::function<void(int)> set, int from,
                                  int to, double duration);

}  // namespace tr
