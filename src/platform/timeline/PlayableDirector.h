#pragma once
// PlayableDirector: plays a timeline asset in game time.
//
// Contract:
// - Play() builds the graph on first use (one clip behaviour per clip, made from its clip asset after the
//   track's OnBuildClip), then plays from the current time; Pause() halts at the current time; Play() or
//   Resume() after a pause continues from the paused time.
// - Each evaluated frame (timeline phase, after the per-frame updates) the time advances by the scaled
//   frame time; then every clip under the playhead that is not yet playing gets OnBehaviourPlay, every
//   clip under the playhead gets ProcessFrame, and clips the playhead left get OnBehaviourPause.
//   Each call also reports the clip-local time before the advance (ClipFrameInfo::previousTime).
//   A clip is under the playhead while start <= time < end.
// - Starting (or resuming) re-enters every clip under the playhead: OnBehaviourPlay fires again with the
//   clip-local time. SetTime(t) then Play() enters only the clips that contain t; clips wholly before t
//   do not replay.
// - Reaching the end stops the director and raises `stopped`; Stop() does the same. Pause() never does.
// - With a time scale of 0 the time does not move and nothing is evaluated.
// Main thread only. Behaviours live as long as the graph (until SetAsset, RebuildGraph or destruction).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/timeline/Timeline.h"

namespace engine {

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Component {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    void SetAsset(std::shared_ptr<TimelineAsset> asset);
    const std::shared_ptr<TimelineAsset>& GetAsset() const { return asset_; }

    double GetTime() const { return time_; }
    void SetTime(double t);
    double Duration() const { return asset_ ? asset_->Duration() : 0.0; }
    PlayState State() const { return state_; }

    void Play();
    void Pause();
    void Resume() { Play(); }
    void Stop();
    void RebuildGraph();

    // The behaviour made for a clip of the current asset, or nullptr before the graph is built.
    ClipBehaviour* GetBehaviour(const TimelineClip& clip) const;

    // Advances by dt seconds and evaluates (the timeline phase calls this with the scaled frame time).
    void Advance(double dt);

    Event<PlayableDirector&> stopped;

protected:
    void OnDestroy() override;

private:
    struct ClipState {
        const TimelineClip* clip;
        std::unique_ptr<ClipBehaviour> behaviour;
        bool playing = false;
    };
    void Evaluate(double previousTime);
    void PauseAllClips();
    void StopInternal();

    std::shared_ptr<TimelineAsset> asset_;
    std::vector<ClipState> graph_;
    bool graphBuilt_ = false;
    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
};

}  // namespace engine
