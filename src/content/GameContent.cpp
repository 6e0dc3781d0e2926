// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
#include "content/scenes/RenderTestScene.h"
#include "content/shell/ShellContent.h"

namespace nf {
void RegisterGameContent() {
    RegisterRenderTestScene();
    RegisterShellContent();
}
}  // namespace nf
