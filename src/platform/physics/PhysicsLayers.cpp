#include "platform/physics/PhysicsLayers.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

LayerMatrix::LayerMatrix() = default;

LayerMatrix LayerMatrix::AllInteract() {
    LayerMatrix m;
    m.masks.fill(0xFFFFFFFFu);
    return m;
}

bool LayerMatrix::Interacts(int a, int b) const {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
    return (masks[a] >> b) & 1u;
}

void LayerMatrix::SetInteracts(int a, int b, bool interacts) {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return;
    if (interacts) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

const std::string& LayerMatrix::Name(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kPhysicsLayerCount ? names[layer] : empty;
}

void LayerMatrix::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kPhysicsLayerCount) names[layer] = std::move(name);
}

int LayerMatrix::IndexOf(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

namespace {

using nlohmann::json;

std::string Describe(const json& v) {
    if (v.is_string()) return fmt::format("\"{}\"", v.get_ref<const std::string&>());
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(std::string_view file, std::string_view path, std::string_view expected, const json* got) {
    if (got)
        throw Failure{fmt::format("{}: {}: expected {}, got {}", file, path, expected, Describe(*got))};
    throw Failure{fmt::format("{}: {}: expected {}", file, path, expected)};
}

std::string Escape(std::string_view key) {  // JSON pointer escaping for error paths
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

std::optional<PhysicsSettings> ParsePhysicsSettings(std::string_view text, std::string_view file, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    try {
        if (doc.is_discarded()) Fail(file, "/", "a JSON document", nullptr);
        if (!doc.is_object()) Fail(file, "/", "an object", &doc);
        for (auto& [key, value] : doc.items()) {
            if (key != "cellSize" && key != "maxCellsPerCollider" && key != "layers" && key != "interactions")
                Fail(file, "/" + Escape(key), "one of cellSize, maxCellsPerCollider, layers, interactions", nullptr);
        }
        PhysicsSettings out;
        out.layers = LayerMatrix();
        if (auto it = doc.find("cellSize"); it != doc.end()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0.0)
                Fail(file, "/cellSize", "a positive number", &*it);
            out.cellSize = it->get<float>();
        }
        if (auto it = doc.find("maxCellsPerCollider"); it != doc.end()) {
            if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 1 << 20)
                Fail(file, "/maxCellsPerCollider", "an integer in 1..1048576", &*it);
            out.maxCellsPerCollider = it->get<int>();
        }
        auto layers = doc.find("layers");
        if (layers == doc.end()) Fail(file, "/layers", "an object of layer names to numbers", nullptr);
        if (!layers->is_object()) Fail(file, "/layers", "an object of layer names to numbers", &*layers);
        for (auto& [name, value] : layers->items()) {
            std::string path = "/layers/" + Escape(name);
            if (name.empty()) Fail(file, path, "a non-empty layer name", nullptr);
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() >= kPhysicsLayerCount)
                Fail(file, path, "a layer number in 0..31", &value);
            int index = value.get<int>();
            if (!out.layers.Name(index).empty())
                Fail(file, path, fmt::format("a layer number not already used by \"{}\"", out.layers.Name(index)),
                     &value);
            out.layers.SetName(index, name);
        }
        if (auto inter = doc.find("interactions"); inter != doc.end()) {
            if (!inter->is_object()) Fail(file, "/interactions", "an object of layer name to list of layer names", &*inter);
            for (auto& [name, list] : inter->items()) {
                std::string path = "/interactions/" + Escape(name);
                int a = out.layers.IndexOf(name);
                if (a < 0) Fail(file, path, "the name of a layer declared in /layers", nullptr);
                if (!list.is_array()) Fail(file, path, "a list of layer names", &list);
                for (size_t i = 0; i < list.size(); ++i) {
                    const json& other = list[i];
                    std::string itemPath = fmt::format("{}/{}", path, i);
                    if (!other.is_string()) Fail(file, itemPath, "a layer name", &other);
                    int b = out.layers.IndexOf(other.get_ref<const std::string&>());
                    if (b < 0) Fail(file, itemPath, "the name of a layer declared in /layers", &other);
                    out.layers.SetInteracts(a, b, true);
                }
            }
        }
        error.clear();
        return out;
    } catch (const Failure& f) {
        error = f.message;
        return std::nullopt;
    }
}

std::optional<PhysicsSettings> LoadPhysicsSettings(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParsePhysicsSettings(ss.str(), path, error);
}

}  // namespace engine
