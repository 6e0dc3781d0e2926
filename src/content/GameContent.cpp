// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
#include "content/scenes/GameScene.h"
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiTestScene.h"
#include "content/shell/ShellContent.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/FieldTemplates.h"
#include "content/templates/PlayerTemplate.h"

namespace nf {
void RegisterGameContent() {
    RegisterRenderTestScene();
    RegisterUiTestScene();
    RegisterEnemyTemplates();
    RegisterCharacterTemplates();
    RegisterPlayerTemplate();
    RegisterFieldTemplates();
    RegisterGameScene();
    RegisterShellContent();
}
}  // namespace nf
