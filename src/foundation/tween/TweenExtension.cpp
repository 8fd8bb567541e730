/*
 * Counts a number up or down on a text label by tweening it. Each DOText function fixes the number
 * type and passes its arguments to countOn, which wraps the label and the converter in a write
 * callback, starts the matching tween on the label's engine and makes the label its target. When
 * no converter is given the text comes from PlainText, whose overloads share one formatting
 * template.
 */
#include "foundation/tween/TweenExtension.h"

#include <charconv>
#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/NumberText.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace InHouseSDK {
namespace {

template <class V>
std::string decimal(V value) {
    if constexpr (std::is_floating_point_v<V>) {
        return tr::shortestText(value);
    } else {
        // Ample for the integer types used here: the longest std::int64_t text is 20 characters,
        // minus sign included. The buffer gets no terminating zero, so the string is built from
        // the end pointer.
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
        if (error != std::errc()) return {};
        return std::string(buffer, end);
    }
}

// A tween from an explicit start (so every loop begins there too) that writes through the converter
// while the label lives, and stops once the label is gone.
template <class V>
std::shared_ptr<tr::Tween> countOn(tr::Text& text, V from, V to, float duration,
                                   std::function<std::string(V)> convertor) {
    // Calling an empty std::function throws, so the default is filled in before the callback
    // captures it. The lambda lets V pick the PlainText overload.
    if (!convertor) convertor = [](V v) { return TweenExtension::PlainText(v); };
    // Holds a handle rather than the reference, since the tween can outlive the label; once the
    // label is gone the converter is not called either.
    std::function<void(V)> write = [label = tr::Handle<tr::Text>(&text),
                                    convertor = std::move(convertor)](V v) {
        if (tr::Text* t = label.get()) t->setText(convertor(v));
    };
    tr::Tweens& tweens = text.engine().tweens();
    std::shared_ptr<tr::Tween> tween;
    // Only the branch for V is compiled, so write is moved once. A further number type would fall
    // through to the double branch and needs its own case here if that does not suit it.
    if constexpr (std::is_same_v<V, int>)
        tween = tweens.tweenInt(std::move(write), from, to, duration);
    else if constexpr (std::is_same_v<V, std::int64_t>)
        tween = tweens.tweenLong(std::move(write), from, to, duration);
    else if constexpr (std::is_same_v<V, float>)
        tween = tweens.tweenFloat(std::move(write), from, to, duration);
    else
        tween = tweens.tweenDouble(std::move(write), from, to, duration);
    return tween->setTarget(tr::Handle<tr::Object>(&text));
}

}  // namespace

std::shared_ptr<tr::Tween> TweenExtension::DOTextInt(tr::Text& text, int initialValue, int finalValue,
                                                     float duration, IntConvertor convertor) {
    return countOn<int>(text, initialValue, finalValue, duration, std::move(convertor));
}

// Takes the same path as DOTextInt; an empty converter is accepted here too, but the caller has to
// pass it.
std::shared_ptr<tr::Tween> TweenExtension::DOTextMeshInt(tr::Text& text, int initialValue, int finalValue,
                                                         float duration, IntConvertor convertor) {
    return countOn<int>(text, initialValue, finalValue, duration, std::move(convertor));
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextFloat(tr::Text& text, float initialValue, float finalValue,
                                                       float duration, FloatConvertor convertor) {
    return countOn<float>(text, initialValue, finalValue, duration, std::move(convertor));
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextLong(tr::Text& text, std::int64_t initialValue,
                                                      std::int64_t finalValue, float duration,
                                                      LongConvertor convertor) {
    return countOn<std::int64_t>(text, initialValue, finalValue, duration, std::move(convertor));
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextDouble(tr::Text& text, double initialValue,
                                                        double finalValue, float duration,
                                                        DoubleConvertor convertor) {
    return countOn<double>(text, initialValue, finalValue, duration, std::move(convertor));
}

std::string TweenExtension::PlainText(int value) {
    return decimal(value);
}
std::string TweenExtension::PlainText(std::int64_t value) {
    return decimal(value);
}
// Kept apart from the double overload because 0.1f widened to double is about 0.10000000149, whose
// shortest text is far longer than "0.1".
std::string TweenExtension::PlainText(float value) {
    return decimal(value);
}
std::string TweenExtension::PlainText(double value) {
    return decimal(value);
}

}  // namespace InHouseSDK
