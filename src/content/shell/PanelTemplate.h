#pragma once
// Registration of one shell panel template "UI/<Panel>": the root gets the panel component, then the
// builder lays the panel out on the standard body (backdrop, safe form, 1080-wide column).
#include <functional>
#include <memory>
#include <string>

#include "content/shell/ShellUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

template <class P>
void RegisterPanel(std::function<void(P& panel, shellui::PanelParts& parts)> build,
                   engine::Color backdrop = shellui::colors::Backdrop) {
    const std::string name = P::kPanelName;
    engine::Resources::Register<engine::Template>("UI/" + name, [name, build, backdrop] {
        return std::make_shared<engine::Template>(name, [build, backdrop](engine::GameObject& root) {
            P* panel = root.AddComponent<P>();
            shellui::PanelParts parts = shellui::MakePanel(root, *panel, backdrop);
            build(*panel, parts);
        });
    });
}

}  // namespace nf
