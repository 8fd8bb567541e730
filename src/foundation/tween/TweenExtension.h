#pragma once
// Tweens that count a number on a text label from one value to another, writing each value through a
// converter to text. Each starts from its initial value every time and stops once the label is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tr {
class Text;
class Tween;
}  // namespace tr

namespace InHouseSDK {

// The tween plays on its own unless the caller puts it in a sequence.
class TweenExtension {
  public:
    using IntConvertor = std::function<std::string(int)>;
    using FloatConvertor = std::function<std::string(float)>;
    using LongConvertor = std::function<std::string(std::int64_t)>;
    using DoubleConvertor = std::function<std::string(double)>;

    // Without a converter, or with an empty one, the number's plain decimal text.
    static std::shared_ptr<tr::Tween> DOTextInt(tr::Text& text, int initialValue, int finalValue,
                                                float duration, IntConvertor convertor = {});
    // The rich-text label's form; in this toolkit every label is rich text.
    static std::shared_ptr<tr::Tween> DOTextMeshInt(tr::Text& text, int initialValue, int finalValue,
                                                    float duration, IntConvertor convertor);
    static std::shared_ptr<tr::Tween> DOTextFloat(tr::Text& text, float initialValue, float finalValue,
                                                  float duration, FloatConvertor convertor = {});
    static std::shared_ptr<tr::Tween> DOTextLong(tr::Text& text, std::int64_t initialValue,
                                                 std::int64_t finalValue, float duration,
                                                 LongConvertor convertor = {});
    static std::shared_ptr<tr::Tween> DOTextDouble(tr::Text& text, double initialValue, double finalValue,
                                                   float duration, DoubleConvertor convertor = {});

    // The default converters: shortest decimal text that reads back as the same number.
    static std::string PlainText(int value);
    static std::string PlainText(std::int64_t value);
    static std::string PlainText(float value);
    static std::string PlainText(double value);
};

}  // namespace InHouseSDK
