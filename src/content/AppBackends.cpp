// The one place where backend modules plug into the application. A windowed renderer installs its
// factory with engine::Engine::SetWindowBackend(...) here; until one does, windowed runs refuse to start.
#include "content/App.h"

namespace nf {

void InstallBackends() {}

}  // namespace nf
