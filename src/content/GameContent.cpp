// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiTestScene.h"

namespace nf {
void RegisterGameContent() {
    RegisterRenderTestScene();
    RegisterUiTestScene();
}
}  // namespace nf
