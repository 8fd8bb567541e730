/*
 * Records a frame's draw commands in order and notes, as each arrives, where the last backdrop and
 * the last full cover stand. begin must open each frame, since it resets the clip depth and both
 * indices that add keeps up to date. The finished records can then be compared whole or by prefix,
 * or copied up to the backdrop.
 */
#include "platform/render/FrameRecord.h"

#include <algorithm>

namespace tr {

void FrameRecord::begin(Color clear, Size size) {
    clear_ = clear;
    size_ = size;
    commands_.clear();
    clipDepth_ = 0;
    lastBackdrop_ = -1;
    lastCover_ = -1;
}

void FrameRecord::add(const DrawCommand& command) {
    if (command.kind == DrawCommand::Kind::PushClip) ++clipDepth_;
    // A pop without a matching push leaves the depth at 0, so later quads still count as
    // unclipped.
    if (command.kind == DrawCommand::Kind::PopClip && clipDepth_ > 0) --clipDepth_;
    if (command.kind == DrawCommand::Kind::Quad && clipDepth_ == 0) {
        // Taken before the push below, so the size is the index this command will get.
        if (isBackdrop(command.quad)) lastBackdrop_ = int(commands_.size());
        // An opaque cover hides any earlier backdrop, so that one is forgotten.
        if (covers(command.quad)) lastCover_ = int(commands_.size()), lastBackdrop_ = -1;
    }
    commands_.push_back(command);
}

float FrameRecord::shareCovered(const Quad& q) const {
    const auto& c = q.corners;
    bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    if (!upright || size_.w <= 0 || size_.h <= 0) return 0;
    // Only the part inside the frame counts, and min and max allow for mirrored quads. In a 100 by
    // 50 frame, a quad from x -10 to 110 and y 10 to 50 covers 100 * 40 / 5000 = 0.8.
    float x0 = std::clamp(std::min(c[0].x, c[1].x), 0.0f, float(size_.w));
    float x1 = std::clamp(std::max(c[0].x, c[1].x), 0.0f, float(size_.w));
    float y0 = std::clamp(std::min(c[0].y, c[3].y), 0.0f, float(size_.h));
    float y1 = std::clamp(std::max(c[0].y, c[3].y), 0.0f, float(size_.h));
    return (x1 - x0) * (y1 - y0) / (float(size_.w) * float(size_.h));
}

bool FrameRecord::isBackdrop(const Quad& q) const {
    if (!q.texture.isNone() || q.cornerRadius > 0 || !(q.color.a > 0 && q.color.a < 1)) return false;
    return shareCovered(q) >= kBackdropShare;
}

bool FrameRecord::covers(const Quad& q) const {
    return q.texture.isNone() && q.cornerRadius <= 0 && q.color.a >= 1 && clipDepth_ == 0 &&
           shareCovered(q) >= 1;
}

bool FrameRecord::sameAs(const FrameRecord& other) const {
    return clear_ == other.clear_ && size_ == other.size_ && commands_ == other.commands_;
}

bool FrameRecord::isPrefixOf(const FrameRecord& other, std::size_t count) const {
    // The count is checked against both lists before std::equal runs, which keeps it from reading
    // past the end of the other record.
    return clear_ == other.clear_ && size_ == other.size_ && count <= other.commands_.size() &&
           commands_.size() == count &&
           std::equal(commands_.begin(), commands_.end(), other.commands_.begin());
}

void FrameRecord::assignThroughBackdrop(const FrameRecord& other) {
    // Nothing after the backdrop counts for what comes before it, and it lies outside every clip,
    // so what `other` found up to there holds for the copy as it is.
    std::size_t count = other.lastBackdrop_ >= 0 ? std::size_t(other.lastBackdrop_) + 1 : other.commands_.size();
    clear_ = other.clear_;
    size_ = other.size_;
    commands_.assign(other.commands_.begin(), other.commands_.begin() + long(count));
    // A backdrop is noted only at depth 0, so a copy that ends with one has no clip open.
    clipDepth_ = other.lastBackdrop_ >= 0 ? 0 : other.clipDepth_;
    lastBackdrop_ = other.lastBackdrop_;
    // Still within the copy: a cover after the backdrop would have cleared lastBackdrop_, and then
    // everything is copied.
    lastCover_ = other.lastCover_;
}

bool FrameRecord::uses(TextureId texture) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Quad && c.quad.texture == texture;
    });
}

}  // namespace tr
