/*
 * Declares the table of OpenGL function pointers that the backend calls through. A single macro
 * list drives everything: the struct expands it into one pointer field per function, and LoadApi
 * expands it again into one lookup per function, so the fields and the loading code cannot drift
 * apart. An Api starts with null pointers and becomes usable once LoadApi has returned true with a
 * context current.
 */
#pragma once
// GlApi: the OpenGL entry points the gl backend uses, loaded at run time through SDL_GL_GetProcAddress.
//
// One table serves both context kinds (desktop 3.3 core and ES 3.0): every function listed here exists in
// both with the same signature and the same enum values, so the backend never branches on the API except
// for the shader version line. Private to the gl backend: nothing outside src/platform/render/gl includes it.
#include <GL/glcorearb.h>

namespace engine::gl {

// Each row pairs a pointer type from glcorearb.h with the function's name minus its gl prefix. The
// name serves twice, as the field and, with gl put back, as the lookup string: GetString becomes
// the field GetString and the lookup "glGetString". Adding a row makes that function mandatory,
// because LoadApi fails when any lookup returns null. The type must match the name, since the
// loader uses reinterpret_cast and the compiler will not notice a wrong pairing. Every row but the
// last needs its trailing backslash, and a line comment inside the list would swallow the rows
// after it.
#define NF_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                   \
    X(PFNGLGETERRORPROC, GetError)                                                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                         \
    X(PFNGLSCISSORPROC, Scissor)                                                                           \
    X(PFNGLENABLEPROC, Enable)                                                                             \
    X(PFNGLDISABLEPROC, Disable)                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                     \
    X(PFNGLCLEARPROC, Clear)                                                                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                     \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                               \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                     \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                               \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                     \
    X(PFNGLFINISHPROC, Finish)

// Holds plain pointers into the GL driver, so copying the struct is cheap and there is nothing to
// release. Calls read like the GL ones with a dot, for example api.Clear(mask) for glClear(mask).
// No field may be called before a successful LoadApi, as a null function pointer would be invoked.
// On some platforms the addresses are tied to the context they were loaded from, so a new context
// calls for loading the table again.
struct Api {
// The semicolon belongs to this macro because the list puts no separators between rows. The row
// for Viewport, for instance, turns into a PFNGLVIEWPORTPROC field named Viewport that starts as
// nullptr. The helper is undefined right after use, so it does not leak into files that include
// this header, while the list itself stays defined for LoadApi.
#define NF_GL_FIELD(type, name) type name = nullptr;
    NF_GL_FUNCTIONS(NF_GL_FIELD)
#undef NF_GL_FIELD
};

// Fills `api` from the current context; on failure returns false and names the first missing entry point.
bool LoadApi(Api& api, const char** missing);

}  // namespace engine::gl
