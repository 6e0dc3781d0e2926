#pragma once
// RunServices: the run-wide service object, created once before the first scene and kept through every
// scene load. It carries, in this order: the persistence services (SaveManager reads the save file and
// registers itself, then the currencies and upgrades), GameController, AudioManager with the sound
// database, BKMusic, VibrationManager (with gamepad rumble through the input service), InputManager with
// the selection arrows' layer (SelectionHighlights.h).
// Loss of focus (window or phone background) forces a save; every button click plays its sound through
// BKMusic.
namespace engine {
class GameObject;
}

namespace nf {

engine::GameObject* CreateRunServices();

}  // namespace nf
