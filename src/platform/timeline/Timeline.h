#pragma once
// Timeline assets: tracks of registered kinds holding clips, read from JSON (assets/timelines/).
//
// A timeline is a list of tracks (its outputs, in file order); each track holds clips in clip order.
// A clip has a start, a duration and a clip asset; the clip asset makes one clip behaviour per clip when
// a director builds its graph. Track and clip kinds are registered by name before a timeline that uses
// them is loaded; an unknown kind, a missing field or a wrong type fails the load with a message naming
// the file, the JSON pointer and what was expected.
//
// File format:
//   { "duration": 300,                      // optional: default = end of the last clip
//     "tracks": [ { "kind": "WaveTrack", "name": "bats", "muted": false,
//                   "data": { ...read by the track kind... },
//                   "clips": [ { "kind": "BurstWave", "start": 0, "duration": 30,
//                                "data": { ...read by the clip kind... } } ] } ] }
// A clip without "duration" takes its asset's default duration, or 5 s when that default is infinite.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataFile.h"

namespace engine {

class PlayableDirector;
class TimelineClip;
class TrackAsset;

// What a clip behaviour is told each time it is called: clip-local time and the clip's duration.
struct ClipFrameInfo {
    double time = 0;      // seconds since the clip's start
    double duration = 0;  // the clip's length on its track
    PlayableDirector* director = nullptr;
    const TimelineClip* clip = nullptr;
    // Clip-local time the director stood at before this frame's advance. Negative when the playhead has
    // just entered the clip from before it; at or above 0 when playing started (or resumed) inside the
    // clip - SetTime(t) then Play() reports t here - so a behaviour can tell "entered" from "started
    // part-way" and leave the part before the start unplayed.
    double previousTime = 0;
};

// One per clip, made when the graph is built. Callbacks come from the director's update (timeline phase).
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    // The clip enters the playing state: when the playhead enters it, and again whenever the director
    // starts or resumes playing while the clip is under the playhead.
    virtual void OnBehaviourPlay(const ClipFrameInfo& info) {}
    // The clip leaves the playing state (playhead left it, director paused or stopped).
    virtual void OnBehaviourPause(const ClipFrameInfo& info) {}
    // Every evaluated frame while the clip is under the playhead.
    virtual void ProcessFrame(const ClipFrameInfo& info) {}
};

class ClipAsset {
public:
    virtual ~ClipAsset() = default;
    virtual void Load(const DataNode& data) {}
    // The asset's own duration; infinite unless a kind says otherwise.
    virtual double DefaultDuration() const { return std::numeric_limits<double>::infinity(); }
    virtual std::unique_ptr<ClipBehaviour> CreateBehaviour(const TimelineClip& clip, TrackAsset& track) = 0;
    const std::string& Kind() const { return kind_; }

private:
    friend class TimelineAsset;
    std::string kind_;
};

class TimelineClip {
public:
    double start = 0;
    double duration = 0;
    std::string displayName;
    std::shared_ptr<ClipAsset> asset;
    double End() const { return start + duration; }
    bool Contains(double t) const { return t >= start && t <= End(); }
};

class TrackAsset {
public:
    virtual ~TrackAsset() = default;
    virtual void Load(const DataNode& data) {}
    // Called for each of the track's clips when a director builds its graph, before the clip's behaviour
    // is made (a wave track copies its enemy type into the clip asset here).
    virtual void OnBuildClip(ClipAsset& asset) {}

    const std::string& Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    bool Muted() const { return muted_; }
    const std::vector<TimelineClip>& Clips() const { return clips_; }

private:
    friend class TimelineAsset;
    std::string kind_;
    std::string name_;
    bool muted_ = false;
    std::vector<TimelineClip> clips_;
};

class TimelineAsset {
public:
    // Throw DataError on any problem.
    static std::shared_ptr<TimelineAsset> Load(const std::string& path, std::string displayName = {});
    static std::shared_ptr<TimelineAsset> Parse(std::string_view text, std::string displayName);
    static std::shared_ptr<TimelineAsset> FromNode(const DataNode& root);

    double Duration() const { return duration_; }
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<TrackAsset>>& Tracks() const { return tracks_; }

    // Clips of tracks of kind TTrack whose asset is of kind TAsset, in output order then clip order.
    template <class TTrack, class TAsset>
    std::vector<const TimelineClip*> FindClips() const {
        std::vector<const TimelineClip*> out;
        for (const auto& track : tracks_) {
            if (!dynamic_cast<const TTrack*>(track.get())) continue;
            for (const TimelineClip& clip : track->Clips())
                if (dynamic_cast<const TAsset*>(clip.asset.get())) out.push_back(&clip);
        }
        return out;
    }

private:
    std::string name_;
    double duration_ = 0;
    std::vector<std::unique_ptr<TrackAsset>> tracks_;
};

// Kinds by name. Registration is idempotent (a later registration under the same name replaces).
class TimelineRegistry {
public:
    using TrackFactory = std::function<std::unique_ptr<TrackAsset>()>;
    using ClipFactory = std::function<std::unique_ptr<ClipAsset>()>;

    template <class T>
    static void RegisterTrack(std::string kind) {
        RegisterTrackFactory(std::move(kind), [] { return std::make_unique<T>(); });
    }
    template <class T>
    static void RegisterClip(std::string kind) {
        RegisterClipFactory(std::move(kind), [] { return std::make_unique<T>(); });
    }
    static void RegisterTrackFactory(std::string kind, TrackFactory f);
    static void RegisterClipFactory(std::string kind, ClipFactory f);
    static std::unique_ptr<TrackAsset> MakeTrack(std::string_view kind);
    static std::unique_ptr<ClipAsset> MakeClip(std::string_view kind);
    static std::string KnownTracks();
    static std::string KnownClips();
};

}  // namespace engine
