#pragma once
// SummaryFieldSink: how content builders add their keys to the headless run's summary line. The line
// belongs to the application (app/App.h, App::AddSummaryField); it hands this sink to the builders that
// report on it, so the content never includes the application above it. An empty sink adds nothing.
#include <functional>
#include <string>

namespace nf {

using SummaryFieldSink = std::function<void(std::string key, std::function<std::string()> value)>;

}  // namespace nf
