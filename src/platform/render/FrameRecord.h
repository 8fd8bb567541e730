#pragma once
// What one frame asked the renderer to draw, in order: a frame asked for again to the letter, over
// textures that did not change, gives the same pixels, so it need not be drawn again. A backdrop (a
// plain translucent fill over most of the frame, such as a popup's dim) marks where what lies under
// it can be kept as a picture.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Quad.h"
#include "platform/render/Size.h"

namespace tr {

struct DrawCommand {
    enum class Kind : std::uint8_t { Quad, PushClip, PopClip };
    Kind kind = Kind::Quad;
    Quad quad;  // Kind::Quad
    Rect clip;  // Kind::PushClip

    bool operator==(const DrawCommand&) const = default;
};

class FrameRecord {
  public:
    // Forgets the commands but keeps their storage, so recording a frame allocates nothing.
    void begin(Color clear, Size size);
    void add(const DrawCommand& command);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    Color clearColor() const { return clear_; }
    Size size() const { return size_; }
    // The index of the last backdrop drawn with no clip in force and not covered later; -1 for none.
    int lastBackdrop() const { return lastBackdrop_; }
    // The index of the last opaque plain fill of the whole frame with no clip in force (nothing
    // drawn before it shows); -1 for none.
    int lastCover() const { return lastCover_; }

    // The same clear, size and commands.
    bool sameAs(const FrameRecord& other) const;
    // This record is, to the letter, the first `count` commands of `other` (and its clear and size).
    bool isPrefixOf(const FrameRecord& other, std::size_t count) const;
    // Copies `other` up to and with its last backdrop (all of it when it has none).
    void assignThroughBackdrop(const FrameRecord& other);
    // Some quad of the record is drawn with `texture`.
    bool uses(TextureId texture) const;

  private:
    // A popup's dim may leave a banner's strip free; a small translucent panel is no backdrop.
    static constexpr float kBackdropShare = 0.5f;

    bool isBackdrop(const Quad& quad) const;
    bool covers(const Quad& quad) const;
    // The share of the frame an upright quad covers (0 for a turned one).
    float shareCovered(const Quad& quad) const;

    Color clear_;
    Size size_;
    std::vector<DrawCommand> commands_;
    int clipDepth_ = 0;
    int lastBackdrop_ = -1;
    int lastCover_ = -1;
};

}  // namespace tr
