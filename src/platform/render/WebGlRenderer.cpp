/*
 * Draws textured, coloured quads through WebGL. create() sets up the context, the single shader
 * and the buffers, then the caches, then the canvas size. Meshes are gathered in a batch that
 * flush() sends as one draw call. Whatever would change how gathered quads come out, such as
 * another texture, target, clip or blend mode, must flush first.
 */
#include "platform/render/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// 16-bit indices: a batch is flushed before it outgrows them.
constexpr std::size_t kMaxBatchVertices = 65535;

// Turns frame pixels, y down, into clip space. In an 800 x 600 frame, (200, 150) becomes (-0.5,
// 0.5); with `down` at -1 the y is mirrored to -0.5, which is how drawing into a texture is turned
// over.
const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform vec2 frame;
uniform float down;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position.x / frame.x * 2.0 - 1.0, down * (1.0 - position.y / frame.y * 2.0), 0.0, 1.0);
}
)";

// Fragment shaders here have no default float precision, so it has to be declared.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(picture, vUv) * vColor;
}
)";

// 20 bytes with the parts at offsets 0, 8 and 16. The attribute pointers in start() repeat these
// numbers, so change both together.
struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

// Clamping comes first so that colours outside 0 to 1 cannot wrap around in the byte; 0.5 gives
// 128.
std::uint8_t toByte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Returns 0 after logging the compiler's message; the caller deletes a shader that did compile.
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
    std::string canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0, vertexBuffer = 0, indexBuffer = 0, framebuffer = 0;
    GLint frameUniform = -1, downUniform = -1;
    Size frame{1, 1};
    float ratio = 1;
    GLuint white = 0;  // plain colours sample this one texel, so one shader draws everything
    // What drawing goes into: the canvas, or a texture through the framebuffer. A texture's rows are
    // drawn top row first, so it is sampled the same way up as a picture.
    Size target{1, 1};
    bool intoTexture = false;
    std::vector<Vertex> batch;
    std::vector<std::uint16_t> batchIndices;
    // Texture of the gathered quads; 0 means none, so the next mesh sets it anew.
    GLuint batchTexture = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;  // bytes in the GL buffers
    QuadMesh whole;                                     // one quad over the whole frame

    // GL calls act on the current context, so this one is made current first. A context of 0 means
    // there is nothing to free.
    ~Impl() {
        if (!context) return;
        emscripten_webgl_make_context_current(context);
        if (white) glDeleteTextures(1, &white);
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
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
        // Locations take effect at linking, so they are bound before it.
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "uv");
        glBindAttribLocation(program, 2, "color");
        glLinkProgram(program);
        // An attached shader is only marked for deletion here and lives as long as the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            Log::error("shader program not linked");
            return false;
        }
        // Uniform calls act on the program in use, so this precedes them. It is the only program
        // and stays in use.
        glUseProgram(program);
        frameUniform = glGetUniformLocation(program, "frame");
        downUniform = glGetUniformLocation(program, "down");
        glUniform1f(downUniform, 1.0f);
        glUniform1i(glGetUniformLocation(program, "picture"), 0);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glGenFramebuffers(1, &framebuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each pointer remembers the buffer bound at this moment, so vertexBuffer has to be bound
        // already.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        // GL_TRUE scales the bytes 0 to 255 to 0 to 1 for the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glEnable(GL_BLEND);
        // Straight alpha in, and the canvas's own alpha kept opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        white = upload(1, 1, texel);
        return true;
    }

    // Makes a texture from w * h * 4 bytes. The batch goes out first because batchTexture is reset
    // below, and gathered quads would lose their texture.
    GLuint upload(int w, int h, const std::uint8_t* rgba) {
        flush();
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // WebGL 1 samples pictures whose sides are not powers of two only without mipmaps and with
        // clamped edges; the default filter would want mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        batchTexture = 0;  // the binding changed under the batch
        return t;
    }

    // Shipped pictures were decoded by the browser when the page preloaded them; others (written
    // at run time, such as downloads) are read by our own PNG reader.
    GLuint loadFile(const std::string& file, Size& size) {
        int w = 0, h = 0;
        char* pixels = emscripten_get_preloaded_image_data(file.c_str(), &w, &h);
        if (pixels) {
            GLuint t = upload(w, h, reinterpret_cast<const std::uint8_t*>(pixels));
            // The decoded pixels belong to the caller, and GL has its own copy after the upload.
            std::free(pixels);
            size = {w, h};
            return t;
        }
        std::optional<std::string> bytes = readFile(file);
        // This text stands when the file could not be read and the decoder never ran.
        std::string error = "the file cannot be read";
        std::optional<Picture> picture = bytes ? readPng(*bytes, error, kMaxPictureSide) : std::nullopt;
        if (!picture) {
            Log::error("texture '" + file + "' cannot be read: " + error);
            return 0;
        }
        size = {picture->w, picture->h};
        return upload(picture->w, picture->h, picture->rgba.data());
    }

    // Buffers keep their storage between batches and only grow: a fresh allocation per batch costs
    // more than the copy itself.
    static void upload(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
        // At least doubles: with 1000 bytes held, a need of 1200 allocates 2000 and a need of 5000
        // allocates 5000. New storage starts without the old content, which is fine as the data is
        // written from offset 0 each time.
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    }

    // Sends the batch and empties it, but keeps batchTexture so that meshes with the same texture
    // can go on gathering.
    void flush() {
        if (batchIndices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        upload(GL_ARRAY_BUFFER, batch.data(), batch.size() * sizeof(Vertex), vertexCapacity);
        upload(GL_ELEMENT_ARRAY_BUFFER, batchIndices.data(), batchIndices.size() * sizeof(std::uint16_t),
               indexCapacity);
        // The null pointer is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
        batch.clear();
        batchIndices.clear();
    }

    // Adds a mesh to the batch, flushing first if the texture differs or the vertices would not
    // fit: 65533 gathered plus 4 is too many. A mesh is not split, so it must itself stay within
    // the limit.
    void append(const QuadMesh& mesh, GLuint texture) {
        const auto& vertices = mesh.vertices();
        if (texture != batchTexture || batch.size() + vertices.size() > kMaxBatchVertices) {
            flush();
            batchTexture = texture;
        }
        // Read after the possible flush, which sets it back to 0. Mesh indices count from the
        // mesh's own first vertex, so with 8 vertices gathered index 2 becomes 10.
        auto base = std::uint16_t(batch.size());
        for (const MeshVertex& v : vertices)
            batch.push_back(Vertex{v.position.x, v.position.y, v.uv.x, v.uv.y, toByte(v.color.r),
                                   toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)});
        for (int i : mesh.indices())
            batchIndices.push_back(std::uint16_t(base + i));
    }

    // Points drawing at the canvas (0) or at a texture of `size`.
    bool bind(GLuint texture, Size size) {
        // Quads gathered so far belong to the old target.
        flush();
        if (texture) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::error("cannot draw into a texture: the framebuffer is incomplete");
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                size = frame;
                texture = 0;
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            size = frame;
        }
        // Kept for setScissor() and copyOpaque(), which need the size and the row order of the
        // current target.
        target = size;
        intoTexture = texture != 0;
        glViewport(0, 0, size.w, size.h);
        glUniform2f(frameUniform, float(size.w), float(size.h));
        glUniform1f(downUniform, intoTexture ? -1.0f : 1.0f);
        return true;
    }
};

namespace {
GLuint asGl(std::uintptr_t texture) {
    return GLuint(texture);
}
}  // namespace

WebGlRenderer::WebGlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebGlRenderer::~WebGlRenderer() {
    if (impl_->context) emscripten_webgl_make_context_current(impl_->context);
    // Must happen before impl_ goes, since its destructor destroys the context.
    releaseAll();
}

// The callbacks hold `this`, so the caches must not be used once the renderer is gone.
void WebGlRenderer::startCaches() {
    auto pictures = std::make_unique<TextureCache>(
        [this](const std::string& file) {
            Size size;
            GLuint t = impl_->loadFile(file, size);
            return t ? adoptPicture(t, size) : TextureId::missing();
        },
        Assets::defaultRoot().string());
    auto fonts = std::make_unique<FontCache>(
        std::make_unique<WebGlyphSource>(),
        [this](int w, int h, const std::vector<std::uint8_t>& rgba) { return createTexture(w, h, rgba); });
    setCaches(std::move(pictures), std::move(fonts));
}

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = true;
    attributes.premultipliedAlpha = false;
    // Without this the browser may clear the buffer after showing it, and readBack() could find it
    // empty.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    auto impl = std::make_unique<Impl>();
    impl->canvas = canvas;
    impl->context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (impl->context <= 0) {
        Log::error("no WebGL on canvas '" + canvas + "'");
        // Zero makes the Impl destructor skip its GL calls.
        impl->context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    // The caches upload through GL, so the program, buffers and texture settings come first.
    if (!impl->start()) return nullptr;
    auto renderer = std::make_unique<WebGlRenderer>(std::move(impl));
    renderer->startCaches();
    renderer->fitCanvas();
    return renderer;
}

// The ratio kept is the one after rounding: 333 CSS pixels at 1.5 are 499.5, so the buffer is 500
// wide and the ratio about 1.5015. Each side is at least 1, even for a canvas without a size.
bool WebGlRenderer::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(impl_->canvas.c_str(), &cssW, &cssH);
    float ratio = float(emscripten_get_device_pixel_ratio());
    if (!(ratio > 0)) ratio = 1;
    int w = std::max(1, int(std::lround(cssW * ratio)));
    int h = std::max(1, int(std::lround(cssH * ratio)));
    impl_->ratio = cssW > 0 ? float(w / cssW) : ratio;
    // Setting a canvas's size clears it, so an unchanged size must leave early.
    if (w == impl_->frame.w && h == impl_->frame.h) return false;
    impl_->flush();
    emscripten_set_canvas_element_size(impl_->canvas.c_str(), w, h);
    // The viewport and the shader's frame size are not touched here; they follow when the canvas
    // is next bound as the target.
    impl_->frame = {w, h};
    return true;
}

float WebGlRenderer::pixelRatio() const {
    return impl_->ratio;
}

Size WebGlRenderer::size() const {
    return impl_->frame;
}

WebGlRenderer::NativeTexture WebGlRenderer::uploadPixels(int w, int h, const std::uint8_t* rgba) {
    return impl_->upload(w, h, rgba);
}

bool WebGlRenderer::replacePixels(NativeTexture texture, int w, int h, const std::uint8_t* rgba) {
    impl_->flush();  // quads already batched show the old pixels
    glBindTexture(GL_TEXTURE_2D, asGl(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    impl_->batchTexture = 0;
    return true;
}

// Gathered quads may still use this texture, so they are drawn before it is deleted.
void WebGlRenderer::destroyNative(NativeTexture texture) {
    impl_->flush();
    GLuint t = asGl(texture);
    glDeleteTextures(1, &t);
    impl_->batchTexture = 0;
}

// Filled with zeros so that a new target starts out fully transparent.
WebGlRenderer::NativeTexture WebGlRenderer::makeTarget(int w, int h) {
    std::vector<std::uint8_t> transparent(std::size_t(w) * std::size_t(h) * 4, 0);
    return impl_->upload(w, h, transparent.data());
}

bool WebGlRenderer::bindTarget(NativeTexture target, Size size) {
    return impl_->bind(asGl(target), size);
}

void WebGlRenderer::clearTarget(Color clear) {
    impl_->flush();
    // The scissor would limit the clear to its box. It stays off until setScissor() is given a box
    // again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The batch is drawn first, under the clip it was gathered for. On a 600 px high canvas a box from
// y 100 to 150 becomes GL rows from 450, while in a texture it stays at 100.
void WebGlRenderer::setScissor(const ClipBox* box) {
    impl_->flush();
    if (!box) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL counts the canvas's rows from the bottom; a texture's are drawn top row first.
    int y = impl_->intoTexture ? box->y0 : impl_->target.h - box->y1;
    glScissor(box->x0, y, box->width(), box->height());
}

void WebGlRenderer::drawMesh(const QuadMesh& mesh, NativeTexture texture, bool) {
    // No texture means plain colour: the white texel leaves the vertex colour as it is.
    impl_->append(mesh, texture ? asGl(texture) : impl_->white);
}

// Covers the whole target with the texture. Blending is off, so its texels replace what is there
// whatever their alpha.
void WebGlRenderer::copyOpaque(NativeTexture texture) {
    Size s = impl_->target;
    impl_->whole.build(Quad::fromRect({0, 0, float(s.w), float(s.h)}, Color::white()));
    // Earlier quads still need blending, so they go out before it is disabled; the second flush
    // draws the copy before it is enabled again.
    impl_->flush();
    glDisable(GL_BLEND);
    impl_->append(impl_->whole, asGl(texture));
    impl_->flush();
    glEnable(GL_BLEND);
}

void WebGlRenderer::present() {
    // No swap call is needed: the browser shows the canvas once control returns to it.
    impl_->flush();
}

// Reads from the bound framebuffer but flips y by the canvas height, so the canvas has to be the
// target. `rgba` needs width * height * 4 bytes.
bool WebGlRenderer::readBack(const ClipBox& area, std::uint8_t* rgba) {
    impl_->flush();
    int w = area.width(), h = area.height();
    glReadPixels(area.x0, impl_->frame.h - area.y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL rows run bottom to top.
    std::size_t row = std::size_t(w) * 4;
    // Swaps rows from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba + std::size_t(y) * row, rgba + std::size_t(y + 1) * row,
                         rgba + std::size_t(h - 1 - y) * row);
    return true;
}

}  // namespace tr
