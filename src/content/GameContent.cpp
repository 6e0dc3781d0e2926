// Registration of the game's scenes and templates with the engine, and of the physics layers they use.
#include "content/GameContent.h"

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
#include "platform/core/Paths.h"
#include "platform/physics/Physics2D.h"

#include <utility>

namespace nf {
// Must run before the first LoadScene: scene builders look templates up by name as they build. The
// game scene, for one, asks for "Player" and, finding none, logs an error and runs without a
// player.
void RegisterGameContent(SummaryFieldSink summary) {
    engine::Physics2D::UseLayerFile(engine::Paths::Asset("data/physics_layers.json"));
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
    // Registered with build index -1, so it is loaded by name, as a run started with a level does.
    RegisterGameScene();
    // The sink is moved away here, so a builder that also needs it must come earlier.
    RegisterShellContent(std::move(summary));
}
}  // namespace nf
