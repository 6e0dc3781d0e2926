// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
#include "content/scenes/GameScene.h"
#include "content/scenes/RenderTestScene.h"
#include "content/scenes/UiTestScene.h"
#include "content/shell/ShellContent.h"
#include "content/templates/AbilityTemplates.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/DropTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/FieldTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "content/ui/GamePanel.h"
#include "content/ui/StageWindows.h"

namespace nf {
// Registering GameScene only stores its builder, which looks up templates such as "Player" by name
// when the scene is loaded. All of these calls therefore have to finish before the first scene
// load; a missing player template is logged there and the stage is built without a player.
void RegisterGameContent() {
    RegisterRenderTestScene();
    RegisterUiTestScene();
    RegisterGamePanelTemplate();
    RegisterStageWindows();
    RegisterEnemyTemplates();
    RegisterCharacterTemplates();
    RegisterPlayerTemplate();
    content::RegisterDropContent();
    RegisterFieldTemplates();
    RegisterAbilityContent();
    RegisterGameScene();
    RegisterShellContent();
}
}  // namespace nf
