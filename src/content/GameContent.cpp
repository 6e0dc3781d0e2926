// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiTestScene.h"
#include "content/ui/GamePanel.h"

namespace nf {
void RegisterGameContent() {
    RegisterRenderTestScene();
    RegisterUiTestScene();
    RegisterGamePanelTemplate();
}
}  // namespace nf
