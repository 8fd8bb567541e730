/*
 * Blends a start and an end value by eased progress and hands the result to a setter, behind one
 * virtual interface that hides the value's type from the tween. The start comes from a getter,
 * read in captureStart, or from an explicit value that switches the getter off. With a getter,
 * captureStart has to run before write, or the blend begins at a default-constructed value. Whole
 * numbers are blended in double, held inside the type's range and then rounded, while the other
 * types are blended component by component.
 */
#include "platform/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace tr {
namespace {

// A half within this share of the whole span still counts as a half (see roundHalfEven).
constexpr double kHalfTolerance = 1e-6;

// Computes in double and narrows once at the end. Progress outside 0..1 extrapolates: 10 to 20 at
// 1.1 gives 21.
float blend(float a, float b, double e) {
    return float(double(a) + (double(b) - double(a)) * e);
}
double blend(double a, double b, double e) {
    return a + (b - a) * e;
}
Vec2 blend(Vec2 a, Vec2 b, double e) {
    return {blend(a.x, b.x, e), blend(a.y, b.y, e)};
}
Vec3 blend(Vec3 a, Vec3 b, double e) {
    return {blend(a.x, b.x, e), blend(a.y, b.y, e), blend(a.z, b.z, e)};
}
Color blend(Color a, Color b, double e) {
    return {blend(a.r, b.r, e), blend(a.g, b.g, e), blend(a.b, b.b, e), blend(a.a, b.a, e)};
}

template <class T>
T blendWhole(T a, T b, double e) {
    // Both ends are widened before subtracting, since a span such as INT_MIN to INT_MAX would
    // overflow int.
    double span = double(b) - double(a);
    double x = double(a) + span * e;
    double tolerance = kHalfTolerance * std::max(1.0, std::fabs(span));
    // Overshooting curves may leave the type's range; hold at its edge.
    constexpr double lo = double(std::numeric_limits<T>::lowest());
    constexpr double hi = double(std::numeric_limits<T>::max());
    // Written as a negation so that NaN lands here too, instead of reaching a cast that is
    // undefined for it.
    if (!(x > lo)) return std::numeric_limits<T>::lowest();
    // For int64_t the maximum rounds up to 2^63 as a double, one past the largest value, so
    // equality has to be caught before the cast.
    if (x >= hi) return std::numeric_limits<T>::max();
    return T(roundHalfEven(x, tolerance));
}
int blend(int a, int b, double e) {
    return blendWhole(a, b, e);
}
int64_t blend(int64_t a, int64_t b, double e) {
    return blendWhole(a, b, e);
}

// Either function may be empty: without a setter the writes do nothing, and without a getter the
// start keeps its current value.
template <class T>
class ValueOf final : public TweenValue {
  public:
    ValueOf(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), end_(to) {}
    ValueOf(std::function<void(T)> set, T from, T to)
        : set_(std::move(set)), start_(from), end_(to), explicitStart_(true) {}

    // Reads the getter anew on each call, unless an explicit start has been given.
    void captureStart() override {
        if (!explicitStart_ && get_) start_ = get_();
    }
    void write(double eased) override {
        if (set_) set_(blend(start_, end_, eased));
    }
    // Passes the end itself instead of a blend at 1, so rounding or a curve that does not finish
    // on 1 cannot leave the target slightly off.
    void writeEnd() override {
        if (set_) set_(end_);
    }

    bool setStart(double v) override {
        if constexpr (std::is_arithmetic_v<T>) {
            // A whole-number type drops the fraction here and does not round it: 2.7 starts an int
            // at 2.
            start_ = T(v);
            explicitStart_ = true;
            return true;
        }
        return false;
    }
    bool setStart(Vec2 v) override { return assignStart(v); }
    bool setStart(Vec3 v) override { return assignStart(v); }
    bool setStart(Color v) override { return assignStart(v); }

  private:
    template <class U>
    bool assignStart(U v) {
        // Decided at compile time, because the assignment would not compile for a kind that T
        // cannot take. A mismatch leaves the start and its flag untouched.
        if constexpr (std::is_same_v<T, U>) {
            start_ = v;
            explicitStart_ = true;
            return true;
        }
        return false;
    }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, end_{};
    // Once set it stays set, so later captures keep the given start.
    bool explicitStart_ = false;
};

}  // namespace

// Expects x to fit int64_t; blendWhole clamps before calling. 2.5 has the even 2 below it and
// gives 2, 3.5 gives 4, and -2.5 has the odd -3 below it and gives -2.
int64_t roundHalfEven(double x, double tolerance) {
    double below = std::floor(x);
    double frac = x - below;
    if (std::fabs(frac - 0.5) <= tolerance) {
        // Exactly between two whole numbers: the even one.
        return std::fmod(below, 2.0) == 0 ? int64_t(below) : int64_t(below) + 1;
    }
    return frac < 0.5 ? int64_t(below) : int64_t(below) + 1;
}

template <class T>
std::unique_ptr<TweenValue> makeTweenValue(std::function<T()> get, std::function<void(T)> set, T to) {
    return std::make_unique<ValueOf<T>>(std::move(get), std::move(set), to);
}

template <class T>
std::unique_ptr<TweenValue> makeTweenValue(std::function<void(T)> set, T from, T to) {
    return std::make_unique<ValueOf<T>>(std::move(set), from, to);
}

// The template bodies live in this source file, so other files can link only the types listed
// here. A new type needs both forms below and a blend overload above.
template std::unique_ptr<TweenValue> makeTweenValue<float>(std::function<float()>, std::function<void(float)>,
                                                           float);
template std::unique_ptr<TweenValue> makeTweenValue<float>(std::function<void(float)>, float, float);
template std::unique_ptr<TweenValue> makeTweenValue<double>(std::function<double()>,
                                                            std::function<void(double)>, double);
template std::unique_ptr<TweenValue> makeTweenValue<double>(std::function<void(double)>, double, double);
template std::unique_ptr<TweenValue> makeTweenValue<int>(std::function<int()>, std::function<void(int)>, int);
template std::unique_ptr<TweenValue> makeTweenValue<int>(std::function<void(int)>, int, int);
template std::unique_ptr<TweenValue> makeTweenValue<int64_t>(std::function<int64_t()>,
                                                             std::function<void(int64_t)>, int64_t);
template std::unique_ptr<TweenValue> makeTweenValue<int64_t>(std::function<void(int64_t)>, int64_t, int64_t);
template std::unique_ptr<TweenValue> makeTweenValue<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>,
                                                          Vec2);
template std::unique_ptr<TweenValue> makeTweenValue<Vec2>(std::function<void(Vec2)>, Vec2, Vec2);
template std::unique_ptr<TweenValue> makeTweenValue<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>,
                                                          Vec3);
template std::unique_ptr<TweenValue> makeTweenValue<Vec3>(std::function<void(Vec3)>, Vec3, Vec3);
template std::unique_ptr<TweenValue> makeTweenValue<Color>(std::function<Color()>, std::function<void(Color)>,
                                                           Color);
template std::unique_ptr<TweenValue> makeTweenValue<Color>(std::function<void(Color)>, Color, Color);

}  // namespace tr
