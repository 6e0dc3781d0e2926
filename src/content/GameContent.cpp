// Registration of the game's scenes and templates with the engine. Filled in as scenes land.
namespace nf {
void RegisterGameContent() {}
}  // namespace nf
