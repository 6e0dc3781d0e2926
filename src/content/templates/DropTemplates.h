#pragma once
// Drop templates: the nine pick-up templates ("Drops/SmallGem" ... "Drops/Chest") and their pick-up
// sparkles, built from assets/data/drops_templates.json, and the two progression databases by resource
// path ("Data/Drops" = assets/data/drops.json, "Data/Experience" = assets/data/experience.json).
//
// A drop copy is a root on the pick-up layer (6) with the drop behaviour of its kind, its sprite from the
// world atlas page ("drops/gem_small", ...) and a soft shadow child ("fx/shadow"). The numbers (xp per
// gem, coin amount, food hp, bomb multiplier), the pick-up sound names and the sparkle settings come from
// the data file; the loader is strict (a bad file is reported with its path and member, nothing is
// registered from it).
// RegisterDropContent() registers everything (templates at once, the databases lazily, read on first
// Load); call it once before the stage scene is built. Loading a database that fails logs the error and
// yields nullptr.
#include <string>

namespace engine {
class GameObject;
}

namespace nf {
class DropManager;
class ExperienceManager;
}  // namespace nf

namespace nf::content {

inline constexpr const char* kDropDatabasePath = "Data/Drops";
inline constexpr const char* kExperienceDataPath = "Data/Experience";

// Registers the drop templates from the file (default: <assets>/data/drops_templates.json); false with the
// error logged when the file is bad.
bool RegisterDropTemplates(const std::string& file = {});
// RegisterDropTemplates() and the two database resources.
bool RegisterDropContent();

// For the stage scene's builder: adds an ExperienceManager and a DropManager with the authored tables
// (registering the content first when needed) to the object; the stage controller Inits them.
struct ProgressionManagers {
    ExperienceManager* experience = nullptr;
    DropManager* drops = nullptr;
};
ProgressionManagers AddProgressionManagers(engine::GameObject& object);

}  // namespace nf::content
