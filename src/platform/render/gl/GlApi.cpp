/*
 * Fills the function table by looking up each listed name, stopping at the first one not found.
 */
#include "platform/render/gl/GlApi.h"

#include <SDL.h>

namespace engine::gl {

// Needs a current GL context. After a failure the table is only partly filled; missing may be
// null.
bool LoadApi(Api& api, const char** missing) {
#define NF_GL_LOAD(type, name)                                                          \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));               \
    if (!api.name) {                                                                    \
        if (missing) *missing = "gl" #name;                                             \
        return false;                                                                   \
    }
    NF_GL_FUNCTIONS(NF_GL_LOAD)
#undef NF_GL_LOAD
    return true;
}

}  // namespace engine::gl
