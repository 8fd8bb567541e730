/*
 * Splits a tagged string into runs of one style each. The scan in `parseRichText` cuts the source
 * at tags and hands the text between them to a `Parser`, whose stack holds the base style and one
 * complete style per open tag; text takes the style on top. A tag the parser refuses goes back in
 * as text. Closing a tag out of order removes its entry from the middle and rebuilds the styles
 * left.
 */
#include "platform/ui/RichText.h"

#include <cctype>

#include "platform/engine/NumberText.h"

namespace tr {
namespace {

constexpr float kMaxTagSize = 2000;

struct Style {
    std::optional<Color> color;
    float size;
    bool bold;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> parseSize(std::string_view v, float current) {
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    std::optional<float> parsed = parseFloat(v);
    if (!parsed) return std::nullopt;
    float n = *parsed;
    // A percentage counts from the enclosing size: 150% inside 40 gives 60.
    float size = percent ? current * n / 100.0f : n;
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(size > 0 && size <= kMaxTagSize)) return std::nullopt;
    return size;
}

class Parser {
  public:
    Parser(float baseSize, bool baseBold) {
        stack_.push_back({Kind::Base, {std::nullopt, baseSize, baseBold}});
    }

    // Applies the tag between '<' and '>'; false when it is not one of ours.
    bool applyTag(std::string_view tag) {
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        size_t eq = tag.find('=');
        std::string_view name = tag.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : unquote(tag.substr(eq + 1));
        Kind kind;
        if (equalsIgnoringCase(name, "color"))
            kind = Kind::Color;
        else if (equalsIgnoringCase(name, "b"))
            kind = Kind::Bold;
        else if (equalsIgnoringCase(name, "size"))
            kind = Kind::Size;
        else
            return false;
        if (closing) {
            if (eq != std::string_view::npos) return false;
            close(kind);
            return true;
        }
        // Starts from the style on top, so the new tag changes one property and inherits the rest.
        Style next = stack_.back().style;
        switch (kind) {
            case Kind::Color: {
                auto color = Color::parse(value);
                if (!color) return false;
                next.color = color;
                break;
            }
            case Kind::Bold:
                if (eq != std::string_view::npos) return false;
                next.bold = true;
                break;
            case Kind::Size: {
                auto size = parseSize(value, next.size);
                if (!size) return false;
                next.size = *size;
                break;
            }
            case Kind::Base:
                return false;
        }
        stack_.push_back({kind, next});
        return true;
    }

    void append(std::string_view text) {
        if (text.empty()) return;
        const Style& s = stack_.back().style;
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Keeps a refused tag, or one that changes nothing, from splitting a run.
            if (last.color == s.color && last.size == s.size && last.bold == s.bold) {
                last.text += text;
                return;
            }
        }
        runs_.push_back({std::string(text), s.color, s.size, s.bold});
    }

    std::vector<TextRun> take() { return std::move(runs_); }

  private:
    enum class Kind { Base, Color, Bold, Size };
    struct Entry {
        Kind kind;
        Style style;
    };

    // Closes the innermost open tag of this kind, keeping the ones opened after it; with none open,
    // the closing tag is simply dropped.
    void close(Kind kind) {
        // Stops at index 1, so the base entry stays and there is a style to read below each open
        // tag.
        for (size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].kind != kind) continue;
            stack_.erase(stack_.begin() + long(i));
            // Goes upwards because each entry is rebuilt from the one below it. With size 20
            // opened before bold, closing the size leaves bold at the base size.
            for (size_t j = 1; j < stack_.size(); ++j)
                restyle(j);
            return;
        }
    }

    // Takes the style below and puts back the one property this entry's tag set. A size given in
    // percent needs no new reckoning: sizes close innermost first, so the size it was measured
    // against is still open.
    void restyle(size_t i) {
        Style s = stack_[i - 1].style;
        const Style& own = stack_[i].style;
        switch (stack_[i].kind) {
            case Kind::Color:
                s.color = own.color;
                break;
            case Kind::Bold:
                s.bold = true;
                break;
            case Kind::Size:
                s.size = own.size;
                break;
            case Kind::Base:
                break;
        }
        stack_[i].style = s;
    }

    std::vector<Entry> stack_;  // the base style, then one entry per open tag
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view source, float baseSize, bool baseBold) {
    Parser parser(baseSize, baseBold);
    size_t plainStart = 0, i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        // Looking for either bracket lets a stray opening one stay text: the scan resumes at the
        // next opening bracket and can still find a tag there.
        size_t end = source.find_first_of("<>", i + 1);
        if (end == std::string_view::npos || source[end] == '<') {
            i = end == std::string_view::npos ? source.size() : end;
            continue;  // no closing '>': literal text
        }
        std::string_view tag = source.substr(i + 1, end - i - 1);
        // The text before the tag must go in first, while its own style is still on top.
        parser.append(source.substr(plainStart, i - plainStart));
        if (!parser.applyTag(tag)) parser.append(source.substr(i, end + 1 - i));
        plainStart = i = end + 1;
    }
    // Also carries the tail after an unclosed bracket, since `plainStart` has not moved past it.
    parser.append(source.substr(plainStart));
    return parser.take();
}

}  // namespace tr
