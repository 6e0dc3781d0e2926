// The one place where backend modules plug into the application. A windowed renderer installs its
// factory with engine::Engine::SetWindowBackend(...) here; until one does, windowed runs refuse to start.
#include "content/App.h"
#include "platform/audio/AudioSystem.h"

namespace nf {

void InstallBackends() {
    // Clips by path now; the output opens with the first sound (loopback headless, else the device).
    engine::AudioSystem::RegisterClipResources();
}

}  // namespace nf
