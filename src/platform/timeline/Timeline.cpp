/*
 * Builds a TimelineAsset from a data tree: Load and Parse differ only in where the tree comes
 * from, and both hand its root to FromNode. FromNode walks tracks and their clips, asking the
 * registry to make an object for each kind string and then letting that object read its own "data"
 * node. The registry is two process-wide maps from kind to factory, so a kind has to be registered
 * before a timeline that uses it is loaded.
 */
#include "platform/timeline/Timeline.h"

#include <cmath>
#include <map>

namespace engine {
namespace {

// A function-local static is constructed on first call, so factories can be registered from static
// initializers in other source files whatever their order. std::less<> lets find take a
// string_view without building a std::string.
std::map<std::string, TimelineRegistry::TrackFactory, std::less<>>& TrackKinds() {
    static std::map<std::string, TimelineRegistry::TrackFactory, std::less<>> kinds;
    return kinds;
}

std::map<std::string, TimelineRegistry::ClipFactory, std::less<>>& ClipKinds() {
    static std::map<std::string, TimelineRegistry::ClipFactory, std::less<>> kinds;
    return kinds;
}

template <class M>
std::string Names(const M& m) {
    std::string s;
    for (auto& [k, v] : m) s += (s.empty() ? "" : ", ") + k;
    return s.empty() ? "none registered" : s;
}

constexpr double kDefaultClipDuration = 5.0;

}  // namespace

// Registering a kind again replaces the earlier factory.
void TimelineRegistry::RegisterTrackFactory(std::string kind, TrackFactory f) { TrackKinds()[std::move(kind)] = std::move(f); }
void TimelineRegistry::RegisterClipFactory(std::string kind, ClipFactory f) { ClipKinds()[std::move(kind)] = std::move(f); }

// Gives nullptr for an unregistered kind; FromNode turns that into an error listing the known
// kinds.
std::unique_ptr<TrackAsset> TimelineRegistry::MakeTrack(std::string_view kind) {
    auto it = TrackKinds().find(kind);
    return it == TrackKinds().end() ? nullptr : it->second();
}

std::unique_ptr<ClipAsset> TimelineRegistry::MakeClip(std::string_view kind) {
    auto it = ClipKinds().find(kind);
    return it == ClipKinds().end() ? nullptr : it->second();
}

std::string TimelineRegistry::KnownTracks() { return Names(TrackKinds()); }
std::string TimelineRegistry::KnownClips() { return Names(ClipKinds()); }

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::string& path, std::string displayName) {
    DataFile f = DataFile::Load(path, std::move(displayName));
    return FromNode(f.Root());
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view text, std::string displayName) {
    DataFile f = DataFile::Parse(text, std::move(displayName));
    return FromNode(f.Root());
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromNode(const DataNode& root) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->name_ = root.File();
    // "comment" is accepted here but not read.
    root.AllowOnly({"duration", "tracks", "comment"});
    const DataNode tracks = root["tracks"];
    double lastEnd = 0;
    for (size_t i = 0; i < tracks.Size(); ++i) {
        const DataNode t = tracks[i];
        t.AllowOnly({"kind", "name", "muted", "data", "clips"});
        const DataNode kindNode = t["kind"];
        const std::string kind = kindNode.String();
        auto track = TimelineRegistry::MakeTrack(kind);
        // The lines below dereference track, so FailMessage must not return.
        if (!track) kindNode.FailMessage("unknown track kind \"" + kind + "\" (known: " + TimelineRegistry::KnownTracks() + ")");
        track->kind_ = kind;
        track->name_ = t.Get("name", "");
        track->muted_ = t.Get("muted", false);
        if (auto data = t.Optional("data")) track->Load(*data);
        if (auto clips = t.Optional("clips")) {
            for (size_t c = 0; c < clips->Size(); ++c) {
                const DataNode cn = (*clips)[c];
                cn.AllowOnly({"kind", "start", "duration", "name", "data"});
                const DataNode clipKindNode = cn["kind"];
                const std::string clipKind = clipKindNode.String();
                auto asset = TimelineRegistry::MakeClip(clipKind);
                if (!asset)
                    clipKindNode.FailMessage("unknown clip kind \"" + clipKind + "\" (known: " + TimelineRegistry::KnownClips() + ")");
                asset->kind_ = clipKind;
                if (auto data = cn.Optional("data")) asset->Load(*data);
                TimelineClip clip;
                const DataNode startNode = cn["start"];
                clip.start = startNode.Double(0, datalimits::kTimelineSeconds);
                if (auto d = cn.Optional("duration")) {
                    clip.duration = d->Positive(datalimits::kTimelineSeconds);
                } else {
                    // Asked only after Load, so an asset can derive its default length from its
                    // data.
                    const double def = asset->DefaultDuration();
                    // A default of zero, a negative, infinity or NaN falls back to 5 seconds.
                    clip.duration = std::isfinite(def) && def > 0 ? def : kDefaultClipDuration;
                }
                clip.displayName = cn.Get("name", "");
                clip.asset = std::move(asset);
                // Runs before the clip is moved away, and counts clips on muted tracks too: ends
                // of 4 and 7 give 7.
                lastEnd = std::max(lastEnd, clip.End());
                track->clips_.push_back(std::move(clip));
            }
        }
        timeline->tracks_.push_back(std::move(track));
    }
    // An explicit duration wins even if clips end later. The bound is doubled because start and
    // length may each reach kTimelineSeconds. With neither duration nor clips the result is 0.
    if (auto d = root.Optional("duration")) {
        timeline->duration_ = d->Positive(2 * datalimits::kTimelineSeconds);
    } else {
        timeline->duration_ = lastEnd;
    }
    return timeline;
}

}  // namespace engine
