#include "foundation/tween/TweenExtension.h"

#include <charconv>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace InHouseSDK {
namespace {

template <class V>
std::string decimal(V value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

// A setter that writes through the converter while the label lives.
template <class V>
std::function<void(V)> writer(tr::Text& text, std::function<std::string(V)> convertor) {
    if (!convertor) convertor = [](V v) { return TweenExtension::PlainText(v); };
    return [label = tr::Handle<tr::Text>(&text), convertor = std::move(convertor)](V v) {
        if (tr::Text* t = label.get()) t->setText(convertor(v));
    };
}

std::shared_ptr<tr::Tween> targeted(std::shared_ptr<tr::Tween> tween, tr::Text& text) {
    return tween->setTarget(tr::Handle<tr::Object>(&text));
}

}  // namespace

std::shared_ptr<tr::Tween> TweenExtension::DOTextInt(tr::Text& text, int initialValue, int finalValue,
                                                     float duration, IntConvertor convertor) {
    tr::Tweens& tweens = text.engine().tweens();
    return targeted(tweens.tweenInt(writer<int>(text, std::move(convertor)), initialValue, finalValue, duration),
                    text);
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextMeshInt(tr::Text& text, int initialValue, int finalValue,
                                                         float duration, IntConvertor convertor) {
    return DOTextInt(text, initialValue, finalValue, duration, std::move(convertor));
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextFloat(tr::Text& text, float initialValue, float finalValue,
                                                       float duration, FloatConvertor convertor) {
    tr::Tweens& tweens = text.engine().tweens();
    return targeted(
        tweens.tweenFloat(writer<float>(text, std::move(convertor)), initialValue, finalValue, duration), text);
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextLong(tr::Text& text, std::int64_t initialValue,
                                                      std::int64_t finalValue, float duration,
                                                      LongConvertor convertor) {
    tr::Tweens& tweens = text.engine().tweens();
    return targeted(
        tweens.tweenLong(writer<std::int64_t>(text, std::move(convertor)), initialValue, finalValue, duration),
        text);
}

std::shared_ptr<tr::Tween> TweenExtension::DOTextDouble(tr::Text& text, double initialValue, double finalValue,
                                                        float duration, DoubleConvertor convertor) {
    tr::Tweens& tweens = text.engine().tweens();
    return targeted(
        tweens.tweenDouble(writer<double>(text, std::move(convertor)), initialValue, finalValue, duration),
        text);
}

std::string TweenExtension::PlainText(int value) {
    return decimal(value);
}
std::string TweenExtension::PlainText(std::int64_t value) {
    return decimal(value);
}
std::string TweenExtension::PlainText(float value) {
    return decimal(value);
}
std::string TweenExtension::PlainText(double value) {
    return decimal(value);
}

}  // namespace InHouseSDK
