/*
 * Draws batches of textured quads through OpenGL into an SDL window. Creation opens the window and
 * context, loads the entry points, then builds one shader program, one vertex array and an index
 * buffer shared by all passes. Each step needs the one before it, and a failed step drops the
 * half-built object, whose destructor releases what exists so far. A frame runs from BeginFrame
 * through DrawPass calls to Present, which reset, raise and total the counters in turn. Texture
 * ids are looked up in a table of GL names at draw time.
 */
#include "platform/render/gl/GlBackend.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace engine {

namespace {

// The sprite shader. Written once for both GLSL 3.30 core and GLSL ES 3.00: explicit attribute locations,
// `in`/`out`, `texture()`, a declared fragment output, and precision qualifiers (ignored on the desktop).
const char* kVertexBody = R"(
precision highp float;
uniform mat4 uViewProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOverlay;
layout(location = 5) in float aDissolve;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOverlay;
out float vDissolve;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vOverlay = aOverlay;
    vDissolve = aDissolve;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// rgb = lerp(texel.rgb * tint, overlay.rgb, overlay.a), alpha kept; a dissolving sprite loses the pixels
// whose noise value is below the amount and shows a thin rim in the overlay colour just above it.
const char* kFragmentBody = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D uNoise;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOverlay;
in float vDissolve;
out vec4 fragColor;
const float kEdge = 0.06;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    c.rgb = mix(c.rgb, vOverlay.rgb, vOverlay.a);
    if (vDissolve > 0.0) {
        float n = texture(uNoise, vLocal).r;
        if (vDissolve >= 1.0 || n < vDissolve) discard;
        if (n < vDissolve + kEdge) c.rgb = vOverlay.rgb;
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

struct GlTexture {
    GLuint name = 0;
    int width = 0, height = 0;
};

}  // namespace

// Holds the SDL and GL state behind the public class. Handles start at null or 0 so that the
// destructor can tell which ones were created, however early Create stopped.
struct GlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set only once SDL_InitSubSystem has succeeded, so the destructor's SDL_QuitSubSystem call
    // pairs with a real start.
    bool ownsVideo = false;
    GlFlavor flavor = GlFlavor::Desktop33;
    gl::Api api;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint uViewProjection = -1;
    // Number of quads the index buffer on the GPU covers now; 0 until the first EnsureIndices
    // call.
    size_t indexQuads = 0;
    std::unordered_map<TextureId, GlTexture> textures;
    TextureId nextTexture = 1;
    // Scratch space for EnsureIndices, empty between calls.
    std::vector<uint32_t> indices;

    // Returns the shader's name, or 0 with the driver's log in `error`. A shader that fails is
    // deleted here, so the caller has nothing to release.
    GLuint Compile(GLenum kind, const char* body, std::string& error) {
        // GLSL wants `#version` ahead of any other code, so the line for the chosen flavor is put
        // before the shared body.
        std::string src = flavor == GlFlavor::Es30 ? "#version 300 es\n" : "#version 330 core\n";
        src += body;
        GLuint s = api.CreateShader(kind);
        const char* text = src.c_str();
        api.ShaderSource(s, 1, &text, nullptr);
        api.CompileShader(s);
        GLint ok = 0;
        api.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            api.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = fmt::format("{} shader does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
            api.DeleteShader(s);
            return 0;
        }
        return s;
    }

    // Compiles and links the sprite program. If linking fails, `program` keeps its name and the
    // destructor deletes it.
    bool BuildProgram(std::string& error) {
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexBody, error);
        if (!vs) return false;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentBody, error);
        if (!fs) { api.DeleteShader(vs); return false; }
        program = api.CreateProgram();
        api.AttachShader(program, vs);
        api.AttachShader(program, fs);
        api.LinkProgram(program);
        // A shader attached to a program is only marked for deletion and lives until the program
        // goes, so both can be let go here whether or not the link worked.
        api.DeleteShader(vs);
        api.DeleteShader(fs);
        GLint ok = 0;
        api.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            api.GetProgramInfoLog(program, sizeof log, nullptr, log);
            error = fmt::format("sprite shader does not link: {}", log);
            return false;
        }
        uViewProjection = api.GetUniformLocation(program, "uViewProjection");
        // Uniform1i writes to the program in use, so this must come before the sampler settings.
        // They hold texture unit numbers, not texture names: sprites on unit 0, noise on unit 1,
        // the units DrawPass binds to.
        api.UseProgram(program);
        api.Uniform1i(api.GetUniformLocation(program, "uTexture"), 0);
        api.Uniform1i(api.GetUniformLocation(program, "uNoise"), 1);
        return true;
    }

    // Records the vertex layout once in the vertex array, so DrawPass only has to bind `vao`. Each
    // VertexAttribPointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // `vbo` is bound first. Attribute numbers 0 to 5 must match the `layout(location)` values in
    // kVertexBody.
    void BuildBuffers() {
        api.GenVertexArrays(1, &vao);
        api.BindVertexArray(vao);
        api.GenBuffers(1, &vbo);
        api.GenBuffers(1, &ibo);
        api.BindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(SpriteVertex);
        auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
        api.EnableVertexAttribArray(0);
        api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, position)));
        api.EnableVertexAttribArray(1);
        api.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, uv)));
        api.EnableVertexAttribArray(2);
        api.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, local)));
        api.EnableVertexAttribArray(3);
        // GL_TRUE turns each byte into a float from 0 to 1: 255 reaches the shader as 1.0 and 51
        // as 0.2.
        api.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SpriteVertex, color)));
        api.EnableVertexAttribArray(4);
        api.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SpriteVertex, overlay)));
        api.EnableVertexAttribArray(5);
        api.VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, dissolve)));
        // Unlike the GL_ARRAY_BUFFER binding, this one is stored in the vertex array, so it must
        // be made while `vao` is bound.
        api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    }

    // The index pattern never changes; it only grows when a pass holds more quads than ever before.
    void EnsureIndices(size_t quads) {
        if (quads <= indexQuads) return;
        // Doubling keeps regrowth rare: starting from 1024, a request for 4096 gives 4096, and a
        // later one for 5000 gives 8192.
        size_t n = indexQuads ? indexQuads : 1024;
        while (n < quads) n *= 2;
        indices.resize(n * 6);
        for (size_t q = 0; q < n; ++q) {
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t* i = &indices[q * 6];
            // Two triangles share the diagonal from corner 0 to corner 2, so a quad's four
            // vertices must run around its edge. Quad 2 has b = 8 and gets 8, 9, 10, 10, 11, 8.
            i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b + 2; i[4] = b + 3; i[5] = b;
        }
        // This changes the element buffer of whichever vertex array is bound, so callers bind
        // `vao` first.
        api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        indexQuads = n;
        // The GPU has its own copy after BufferData, so the scratch memory is given back.
        indices.clear();
        indices.shrink_to_fit();
    }
};

GlBackend::GlBackend() : impl(std::make_unique<Impl>()) {}

// Every early return destroys `self`, and with it whatever window, context or GL objects were made
// up to then.
std::unique_ptr<GlBackend> GlBackend::Create(const GlConfig& config, std::string& error) {
    std::unique_ptr<GlBackend> self(new GlBackend());
    Impl& m = *self->impl;
    m.flavor = config.flavor;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    m.ownsVideo = true;
    // SDL applies GL attributes when the window and context are created, so they are cleared of
    // earlier settings and filled in before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    if (config.flavor == GlFlavor::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.width, config.height, flags);
    const char* kind = config.flavor == GlFlavor::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    if (!m.window) {
        error = fmt::format("cannot open a {} window: {}", kind, SDL_GetError());
        return nullptr;
    }
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        error = fmt::format("cannot create an {} context: {}", kind, SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    const char* missing = nullptr;
    // Needs a current context, which SDL_GL_CreateContext has just provided; no `m.api` call may
    // come before it.
    if (!gl::LoadApi(m.api, &missing)) {
        error = fmt::format("the {} context lacks {}", kind, missing ? missing : "an entry point");
        return nullptr;
    }
    self->description = fmt::format("{} ({})", reinterpret_cast<const char*>(m.api.GetString(GL_VERSION)),
                                    reinterpret_cast<const char*>(m.api.GetString(GL_RENDERER)));
    if (!m.BuildProgram(error)) return nullptr;
    m.BuildBuffers();
    // Reserves room for 4096 quads (24576 indices) up front, so passes up to that size never
    // rebuild the buffer.
    m.EnsureIndices(4096);
    m.api.Enable(GL_BLEND);
    m.api.Disable(GL_DEPTH_TEST);
    m.api.Disable(GL_CULL_FACE);
    // Alignment 1 makes GL treat pixel rows as tightly packed, as the image buffers in
    // CreateTexture and ReadPixels are.
    m.api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m.api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL calls report nothing by themselves, so one check at the end covers the whole setup.
    if (GLenum e = m.api.GetError(); e != GL_NO_ERROR) {
        error = fmt::format("GL error 0x{:x} while setting up the {} renderer", e, kind);
        return nullptr;
    }
    return self;
}

// Releases in reverse order of creation: GL objects while the context still exists, then the
// context, the window and SDL video.
GlBackend::~GlBackend() {
    Impl& m = *impl;
    if (m.context) {
        for (auto& [id, t] : m.textures) m.api.DeleteTextures(1, &t.name);
        if (m.program) m.api.DeleteProgram(m.program);
        if (m.vbo) m.api.DeleteBuffers(1, &m.vbo);
        if (m.ibo) m.api.DeleteBuffers(1, &m.ibo);
        if (m.vao) m.api.DeleteVertexArrays(1, &m.vao);
        SDL_GL_DeleteContext(m.context);
    }
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* GlBackend::Name() const { return impl->flavor == GlFlavor::Es30 ? "gles3" : "gl33"; }

// Size in pixels, asked of SDL on each call, so a resized window is picked up without any stored
// copy to refresh.
glm::ivec2 GlBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return {w, h};
}

TextureId GlBackend::CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap) {
    Impl& m = *impl;
    GlTexture t;
    t.width = image.width;
    t.height = image.height;
    m.api.GenTextures(1, &t.name);
    m.api.ActiveTexture(GL_TEXTURE0);
    m.api.BindTexture(GL_TEXTURE_2D, t.name);
    GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete.
    m.api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    m.api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    m.api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    m.api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    // With no pixel data, GL reserves storage of the given size with undefined content, which
    // UpdateTexture can fill later.
    m.api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.empty() ? nullptr : image.rgba.data());
    TextureId id = m.nextTexture++;
    m.textures[id] = t;
    ++stats.textures;
    return id;
}

// Overwrites a rectangle at x, y of an existing texture. An unknown id or an empty part does
// nothing; the rectangle must fit inside the texture, or GL rejects the call.
void GlBackend::UpdateTexture(TextureId id, int x, int y, const Image& part) {
    Impl& m = *impl;
    auto it = m.textures.find(id);
    if (it == m.textures.end() || part.rgba.empty()) return;
    m.api.ActiveTexture(GL_TEXTURE0);
    m.api.BindTexture(GL_TEXTURE_2D, it->second.name);
    m.api.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, part.width, part.height, GL_RGBA, GL_UNSIGNED_BYTE, part.rgba.data());
}

void GlBackend::DestroyTexture(TextureId id) {
    Impl& m = *impl;
    auto it = m.textures.find(id);
    // An unknown or already destroyed id is ignored, which also keeps the texture count from
    // dropping twice.
    if (it == m.textures.end()) return;
    m.api.DeleteTextures(1, &it->second.name);
    m.textures.erase(it);
    --stats.textures;
}

void GlBackend::BeginFrame(const glm::ivec4& viewport, const glm::vec4& clear, const glm::vec4& border) {
    Impl& m = *impl;
    stats.drawCalls = 0;
    stats.quads = 0;
    glm::ivec2 size = DrawableSize();
    // Clear obeys the scissor rectangle but not the viewport. The test goes off to paint the whole
    // window in the border colour, then on to paint only the viewport in the clear colour, and it
    // stays on for the passes.
    m.api.Disable(GL_SCISSOR_TEST);
    m.api.Viewport(0, 0, size.x, size.y);
    m.api.ClearColor(border.r, border.g, border.b, border.a);
    m.api.Clear(GL_COLOR_BUFFER_BIT);
    m.api.Enable(GL_SCISSOR_TEST);
    m.api.Scissor(viewport.x, viewport.y, viewport.z, viewport.w);
    m.api.ClearColor(clear.r, clear.g, clear.b, clear.a);
    m.api.Clear(GL_COLOR_BUFFER_BIT);
}

// Expects four vertices per quad, with batches naming ranges of quads in `vertices`. Batches are
// drawn in the order given, which decides what covers what, as there is no depth test.
void GlBackend::DrawPass(const glm::mat4& viewProjection, const glm::ivec4& viewport,
                         std::span<const SpriteVertex> vertices, std::span<const DrawBatch> batches) {
    Impl& m = *impl;
    if (vertices.empty() || batches.empty()) return;
    m.api.Viewport(viewport.x, viewport.y, viewport.z, viewport.w);
    m.api.Scissor(viewport.x, viewport.y, viewport.z, viewport.w);
    m.api.UseProgram(m.program);
    m.api.UniformMatrix4fv(m.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    m.api.BindVertexArray(m.vao);
    // Must follow the vertex array binding, since growing the indices rebinds the element buffer.
    m.EnsureIndices(vertices.size() / 4);
    m.api.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    m.api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    auto noise = m.textures.find(noiseTexture);
    m.api.ActiveTexture(GL_TEXTURE1);
    m.api.BindTexture(GL_TEXTURE_2D, noise != m.textures.end() ? noise->second.name : 0);
    // Back to unit 0, because the loop below binds sprite textures to the active unit.
    m.api.ActiveTexture(GL_TEXTURE0);
    TextureId bound = 0;
    int blend = -1;
    for (const DrawBatch& b : batches) {
        if (b.quadCount == 0) continue;
        if (b.texture != bound) {
            auto t = m.textures.find(b.texture);
            m.api.BindTexture(GL_TEXTURE_2D, t != m.textures.end() ? t->second.name : 0);
            bound = b.texture;
        }
        if (static_cast<int>(b.blend) != blend) {
            blend = static_cast<int>(b.blend);
            // Additive adds the source colour times its alpha and leaves the target's alpha alone.
            // The other case mixes by alpha and builds up coverage: alpha 0.5 over a target alpha
            // of 1 gives 0.5 + 1 * 0.5 = 1.
            if (b.blend == BlendMode::Additive)
                m.api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                m.api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // The last argument is a byte offset into the index buffer. With firstQuad 10 and
        // quadCount 3 it is 10 * 6 * 4 = 240, and the 18 indices read from there reach vertices 40
        // to 51.
        m.api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.quads += static_cast<int>(b.quadCount);
    }
}

// Returns false with `out` untouched when the drawable has no area; after a GL error `out` is
// already resized and filled with zeros.
bool GlBackend::ReadPixels(Image& out) {
    Impl& m = *impl;
    glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0) return false;
    out.width = size.x;
    out.height = size.y;
    out.rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
    std::vector<uint8_t> rows(out.rgba.size());
    m.api.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL keeps an error until it is asked for, so one left by an earlier call also ends up here.
    if (m.api.GetError() != GL_NO_ERROR) return false;
    // GL hands rows bottom-up; pictures are top row first.
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // With 4 rows, output row 0 copies GL row 3 and output row 3 copies GL row 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(size.y - 1 - y) * stride], stride);
    return true;
}

void GlBackend::Present() {
    // Totals grow only here, so a frame that is never presented does not count towards them.
    ++stats.frames;
    stats.totalDrawCalls += stats.drawCalls;
    stats.totalQuads += stats.quads;
    SDL_GL_SwapWindow(impl->window);
}

}  // namespace engine
