#include "platform/render/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/PngReader.h"
#include "platform/render/QuadMesh.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WebGlyphSource.h"

namespace tr {
namespace {

// Corner masks are made per whole-pixel radius up to this; larger corners scale the largest one.
constexpr int kMaxMaskRadius = 256;
// 16-bit indices: a batch is flushed before it outgrows them.
constexpr std::size_t kMaxBatchVertices = 65535;

const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform vec2 frame;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position.x / frame.x * 2.0 - 1.0, 1.0 - position.y / frame.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(picture, vUv) * vColor;
}
)";

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

std::uint8_t toByte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

struct ClipBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(std::string("shader not compiled: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

struct WebGlRenderer::Impl {
    struct Slot {
        GLuint texture = 0;
        Size size;
        bool fromPixels = false;  // made by createTexture: the caller may update or release it
    };

    std::string canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0, vertexBuffer = 0, indexBuffer = 0;
    GLint frameUniform = -1;
    Size frame{1, 1};
    float ratio = 1;
    GLuint white = 0;  // plain colours sample this one texel, so one shader draws everything
    std::vector<Slot> textures;  // TextureId value - 1
    std::unordered_map<int, TextureId> cornerMasks;
    std::vector<ClipBox> clips;
    QuadMesh mesh;
    std::vector<Vertex> batch;
    std::vector<std::uint16_t> batchIndices;
    GLuint batchTexture = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;  // bytes in the GL buffers
    bool reportedClipUnderflow = false;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<FontCache> fontCache;

    ~Impl() {
        fontCache.reset();
        textureCache.reset();
        if (!context) return;
        emscripten_webgl_make_context_current(context);
        for (Slot& s : textures)
            if (s.texture) glDeleteTextures(1, &s.texture);
        if (white) glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteProgram(program);
        emscripten_webgl_destroy_context(context);
    }

    bool start() {
        GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) return false;
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "uv");
        glBindAttribLocation(program, 2, "color");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            Log::error("shader program not linked");
            return false;
        }
        glUseProgram(program);
        frameUniform = glGetUniformLocation(program, "frame");
        glUniform1i(glGetUniformLocation(program, "picture"), 0);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glEnable(GL_BLEND);
        // Straight alpha in, and the canvas's own alpha kept opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        white = upload(1, 1, texel);
        textureCache = std::make_unique<TextureCache>([this](const std::string& file) { return loadFile(file); },
                                                      Assets::defaultRoot().string());
        fontCache = std::make_unique<FontCache>(
            std::make_unique<WebGlyphSource>(),
            [this](int w, int h, const std::vector<std::uint8_t>& rgba) { return fromPixels(w, h, rgba); });
        return true;
    }

    GLuint upload(int w, int h, const std::uint8_t* rgba) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        batchTexture = 0;  // the binding changed under the batch
        return t;
    }

    TextureId keep(GLuint texture, Size size, bool fromPixels = false) {
        textures.push_back(Slot{texture, size, fromPixels});
        return TextureId{std::uint32_t(textures.size())};
    }

    TextureId fromPixels(int w, int h, const std::vector<std::uint8_t>& rgba) {
        if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
            Log::error("texture from pixels: " + std::to_string(rgba.size()) + " bytes do not make " +
                       std::to_string(w) + "x" + std::to_string(h) + " RGBA");
            return TextureId::missing();
        }
        flush();
        return keep(upload(w, h, rgba.data()), Size{w, h}, true);
    }

    // Shipped pictures were decoded by the browser when the page preloaded them; others (written
    // at run time, such as downloads) are read by our own PNG reader.
    TextureId loadFile(const std::string& file) {
        int w = 0, h = 0;
        char* pixels = emscripten_get_preloaded_image_data(file.c_str(), &w, &h);
        if (!pixels) return loadUnpreloaded(file);
        flush();
        GLuint t = upload(w, h, reinterpret_cast<const std::uint8_t*>(pixels));
        std::free(pixels);
        return keep(t, Size{w, h});
    }

    TextureId loadUnpreloaded(const std::string& file) {
        std::optional<std::string> bytes = readFile(file);
        std::string error = "the file cannot be read";
        std::optional<Picture> picture = bytes ? readPng(*bytes, error, kMaxPictureSide) : std::nullopt;
        if (!picture) {
            Log::error("texture '" + file + "' cannot be read: " + error);
            return TextureId::missing();
        }
        flush();
        return keep(upload(picture->w, picture->h, picture->rgba.data()), Size{picture->w, picture->h});
    }

    const Slot* slot(TextureId id) const {
        if (!id.valid() || id.value > textures.size()) return nullptr;
        const Slot& s = textures[id.value - 1];
        return s.texture ? &s : nullptr;
    }

    GLuint cornerMask(int radius) {
        auto it = cornerMasks.find(radius);
        if (it == cornerMasks.end())
            it = cornerMasks.emplace(radius, fromPixels(radius, radius, QuadMesh::cornerMask(radius))).first;
        const Slot* s = slot(it->second);
        return s ? s->texture : 0;
    }

    // Buffers keep their storage between batches and only grow: a fresh allocation per batch costs
    // more than the copy itself.
    static void upload(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    }

    void flush() {
        if (batchIndices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        upload(GL_ARRAY_BUFFER, batch.data(), batch.size() * sizeof(Vertex), vertexCapacity);
        upload(GL_ELEMENT_ARRAY_BUFFER, batchIndices.data(), batchIndices.size() * sizeof(std::uint16_t),
               indexCapacity);
        glDrawElements(GL_TRIANGLES, GLsizei(batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
        batch.clear();
        batchIndices.clear();
    }

    void append(GLuint texture) {
        const auto& vertices = mesh.vertices();
        if (texture != batchTexture || batch.size() + vertices.size() > kMaxBatchVertices) {
            flush();
            batchTexture = texture;
        }
        auto base = std::uint16_t(batch.size());
        for (const MeshVertex& v : vertices)
            batch.push_back(Vertex{v.position.x, v.position.y, v.uv.x, v.uv.y, toByte(v.color.r),
                                   toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)});
        for (int i : mesh.indices())
            batchIndices.push_back(std::uint16_t(base + i));
    }

    void applyClip() {
        flush();
        if (clips.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const ClipBox& c = clips.back();
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(c.x0, frame.h - c.y1, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0));
    }

    bool clippedAway() const { return !clips.empty() && clips.back().empty(); }
};

WebGlRenderer::WebGlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebGlRenderer::~WebGlRenderer() = default;

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = true;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    auto impl = std::make_unique<Impl>();
    impl->canvas = canvas;
    impl->context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (impl->context <= 0) {
        Log::error("no WebGL on canvas '" + canvas + "'");
        impl->context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    if (!impl->start()) return nullptr;
    auto renderer = std::make_unique<WebGlRenderer>(std::move(impl));
    renderer->fitCanvas();
    return renderer;
}

bool WebGlRenderer::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(impl_->canvas.c_str(), &cssW, &cssH);
    float ratio = float(emscripten_get_device_pixel_ratio());
    if (!(ratio > 0)) ratio = 1;
    int w = std::max(1, int(std::lround(cssW * ratio)));
    int h = std::max(1, int(std::lround(cssH * ratio)));
    impl_->ratio = cssW > 0 ? float(w / cssW) : ratio;
    if (w == impl_->frame.w && h == impl_->frame.h) return false;
    impl_->flush();
    emscripten_set_canvas_element_size(impl_->canvas.c_str(), w, h);
    impl_->frame = {w, h};
    return true;
}

float WebGlRenderer::pixelRatio() const {
    return impl_->ratio;
}

Size WebGlRenderer::size() const {
    return impl_->frame;
}

void WebGlRenderer::beginFrame(Color clear) {
    impl_->batch.clear();
    impl_->batchIndices.clear();
    impl_->clips.clear();
    glViewport(0, 0, impl_->frame.w, impl_->frame.h);
    glUniform2f(impl_->frameUniform, float(impl_->frame.w), float(impl_->frame.h));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderer::endFrame() {
    impl_->flush();
}

void WebGlRenderer::drawQuad(const Quad& quad) {
    if (impl_->clippedAway() || !(quad.color.a > 0)) return;
    GLuint texture = impl_->white;
    if (!quad.texture.isNone()) {
        const Impl::Slot* s = impl_->slot(quad.texture);
        if (!s) return;
        texture = s->texture;
    }
    float radius = QuadMesh::effectiveRadius(quad);
    if (radius > 0 && quad.texture.isNone()) {
        int maskRadius = std::clamp(int(std::ceil(radius)), 1, kMaxMaskRadius);
        if (GLuint mask = impl_->cornerMask(maskRadius)) {
            impl_->mesh.buildNineSlice(quad, maskRadius);
            texture = mask;
        } else
            impl_->mesh.build(quad);
    } else
        impl_->mesh.build(quad);
    if (impl_->mesh.empty()) return;
    impl_->append(texture);
}

void WebGlRenderer::pushClip(const Rect& rect) {
    ClipBox c{int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::ceil(rect.x + rect.w)),
              int(std::ceil(rect.y + rect.h))};
    if (!impl_->clips.empty()) {
        const ClipBox& o = impl_->clips.back();
        c = ClipBox{std::max(c.x0, o.x0), std::max(c.y0, o.y0), std::min(c.x1, o.x1), std::min(c.y1, o.y1)};
    }
    impl_->clips.push_back(c);
    if (!impl_->clippedAway()) impl_->applyClip();
}

void WebGlRenderer::popClip() {
    if (impl_->clips.empty()) {
        if (!impl_->reportedClipUnderflow) Log::warning("popClip without a matching pushClip");
        impl_->reportedClipUnderflow = true;
        return;
    }
    impl_->clips.pop_back();
    if (!impl_->clippedAway()) impl_->applyClip();
}

TextureId WebGlRenderer::loadTexture(const std::string& path) {
    return impl_->textureCache->get(path);
}

TextureId WebGlRenderer::createTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
    return impl_->fromPixels(w, h, rgba);
}

bool WebGlRenderer::updateTexture(TextureId texture, int w, int h, const std::vector<std::uint8_t>& rgba) {
    const Impl::Slot* s = impl_->slot(texture);
    if (!s || !s->fromPixels || s->size.w != w || s->size.h != h || rgba.size() != std::size_t(w) * std::size_t(h) * 4)
        return false;
    impl_->flush();  // quads already batched show the old pixels
    glBindTexture(GL_TEXTURE_2D, s->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    impl_->batchTexture = 0;
    return true;
}

void WebGlRenderer::releaseTexture(TextureId texture) {
    if (!texture.valid() || texture.value > impl_->textures.size()) return;
    Impl::Slot& s = impl_->textures[texture.value - 1];
    if (!s.texture || !s.fromPixels) return;
    impl_->flush();
    glDeleteTextures(1, &s.texture);
    s = Impl::Slot{};
}

Size WebGlRenderer::textureSize(TextureId texture) const {
    const Impl::Slot* s = impl_->slot(texture);
    return s ? s->size : Size{};
}

FontCache& WebGlRenderer::fonts() {
    return *impl_->fontCache;
}

std::vector<std::uint8_t> WebGlRenderer::readPixels() {
    impl_->flush();
    Size s = impl_->frame;
    std::vector<std::uint8_t> pixels(std::size_t(s.w) * std::size_t(s.h) * 4);
    glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    std::size_t row = std::size_t(s.w) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < s.h / 2; ++y) {
        std::uint8_t* top = pixels.data() + std::size_t(y) * row;
        std::uint8_t* bottom = pixels.data() + std::size_t(s.h - 1 - y) * row;
        std::copy(top, top + row, swap.data());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.data(), swap.data() + row, bottom);
    }
    return pixels;
}

Color WebGlRenderer::pixelAt(int x, int y) {
    Size s = impl_->frame;
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Color::clear();
    impl_->flush();
    std::uint8_t p[4] = {0, 0, 0, 0};
    glReadPixels(x, s.h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace tr
