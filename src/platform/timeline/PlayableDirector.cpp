/*
 * Plays a timeline asset by moving a playhead and telling clip behaviours when it enters, stays in
 * or leaves their clip. A single TimelineSystem ticks the directors once per timeline phase; each
 * playing one goes through Advance, which moves time_ and calls Evaluate. Play builds the graph of
 * clip states on first use, and that graph is kept across Pause and Stop until the asset changes
 * or the director is destroyed. Callbacks may change the director's state, so the code updates its
 * flags before calling out.
 */
#include "platform/timeline/PlayableDirector.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// Ticks every director in creation order during the timeline phase.
class TimelineSystem : public ISystem {
public:
    static TimelineSystem& Get() {
        static TimelineSystem system;
        if (!system.registered_) {
            Engine::Get().AddSystem(FramePhase::Timeline, &system);
            system.registered_ = true;
        }
        return system;
    }
    void Add(PlayableDirector* d) { directors_.push_back(d); }
    // Only blanks the slot, because a director may be removed by a callback while Tick is walking
    // the list; erasing would shift the others and skip one. Tick drops the blanks afterwards. A
    // second call, from the destructor after OnDestroy, finds nothing and does nothing.
    void Remove(PlayableDirector* d) {
        auto it = std::find(directors_.begin(), directors_.end(), d);
        if (it != directors_.end()) *it = nullptr;
    }
    void Tick(FramePhase) override {
        const float dt = Time::DeltaTime();
        // Indexing with a fresh size check copes with directors added during the walk, even if the
        // vector reallocates.
        for (size_t i = 0; i < directors_.size(); ++i) {
            PlayableDirector* d = directors_[i];
            if (d && d->IsActiveAndEnabled() && d->State() == PlayState::Playing && dt > 0) d->Advance(dt);
        }
        std::erase(directors_, nullptr);
    }

private:
    std::vector<PlayableDirector*> directors_;
    bool registered_ = false;
};

}  // namespace

PlayableDirector::PlayableDirector() { TimelineSystem::Get().Add(this); }

PlayableDirector::~PlayableDirector() { TimelineSystem::Get().Remove(this); }

void PlayableDirector::OnDestroy() {
    // Tear-down: behaviours go without callbacks; nothing may be raised into a scene being unloaded.
    TimelineSystem::Get().Remove(this);
    graph_.clear();
    graphBuilt_ = false;
    state_ = PlayState::Stopped;
}

void PlayableDirector::SetAsset(std::shared_ptr<TimelineAsset> asset) {
    // Must come before the graph is cleared and the asset released, as the pause callbacks use the
    // old clips. The stopped event is not raised here.
    if (state_ != PlayState::Stopped) PauseAllClips();
    state_ = PlayState::Stopped;
    graph_.clear();
    graphBuilt_ = false;
    asset_ = std::move(asset);
    time_ = 0;
}

void PlayableDirector::RebuildGraph() {
    graph_.clear();
    graphBuilt_ = true;
    if (!asset_) return;
    for (const auto& track : asset_->Tracks()) {
        if (track->Muted()) continue;
        for (const TimelineClip& clip : track->Clips()) {
            track->OnBuildClip(*clip.asset);
            // The state keeps the clip's address, so clips must stay in place while the graph
            // exists. GetBehaviour compares the same address; a copy of a clip finds nothing.
            graph_.push_back(ClipState{&clip, clip.asset->CreateBehaviour(clip, *track), false});
        }
    }
}

ClipBehaviour* PlayableDirector::GetBehaviour(const TimelineClip& clip) const {
    for (const ClipState& s : graph_)
        if (s.clip == &clip) return s.behaviour.get();
    return nullptr;
}

void PlayableDirector::SetTime(double t) { time_ = std::max(0.0, t); }

// Resumes from the current time_. Stop does not rewind, so replaying from the start needs
// SetTime(0).
void PlayableDirector::Play() {
    if (!asset_) return;
    if (!graphBuilt_) RebuildGraph();
    if (state_ == PlayState::Playing) return;
    // Clips under the playhead enter the playing state again at the next evaluation.
    for (ClipState& s : graph_) s.playing = false;
    state_ = PlayState::Playing;
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    PauseAllClips();
    state_ = PlayState::Paused;
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    StopInternal();
}

void PlayableDirector::StopInternal() {
    PauseAllClips();
    state_ = PlayState::Stopped;
    stopped.Invoke(*this);
}

void PlayableDirector::PauseAllClips() {
    for (ClipState& s : graph_) {
        if (!s.playing) continue;
        // Cleared before the callback, so a nested Pause or Stop cannot notify the same clip
        // twice.
        s.playing = false;
        if (s.behaviour) {
            const double local = time_ - s.clip->start;
            s.behaviour->OnBehaviourPause({local, s.clip->duration, this, s.clip, local});
        }
    }
}

void PlayableDirector::Advance(double dt) {
    if (state_ != PlayState::Playing) return;
    const double previous = time_;
    time_ += dt;
    const double end = Duration();
    if (time_ >= end) {
        // Clamped so the last evaluation sees the exact end: with end 10, a step from 9.98 by 0.05
        // lands on 10, not 10.03. Clips ending there are paused by Evaluate, before stopped is
        // raised.
        time_ = end;
        Evaluate(previous);
        // A behaviour may have paused or stopped the director in that last evaluation; its choice
        // stands and stopped is not raised again.
        if (state_ == PlayState::Playing) StopInternal();
        return;
    }
    Evaluate(previous);
}

void PlayableDirector::Evaluate(double previousTime) {
    // Index loop: a behaviour may pause or stop the director (a boss clip pauses it) during the walk.
    for (size_t i = 0; i < graph_.size() && state_ == PlayState::Playing; ++i) {
        ClipState& s = graph_[i];
        const TimelineClip& c = *s.clip;
        // The end is exclusive: a clip from 2 to 5 is inside at 2 and outside at 5, so adjoining
        // clips do not overlap.
        const bool inside = time_ >= c.start && time_ < c.End();
        const ClipFrameInfo info{time_ - c.start, c.duration, this, &c, previousTime - c.start};
        if (inside) {
            if (!s.playing) {
                // Set before OnBehaviourPlay, so if that call pauses the director, this clip gets
                // its matching pause too.
                s.playing = true;
                if (s.behaviour) s.behaviour->OnBehaviourPlay(info);
                if (state_ != PlayState::Playing) break;
            }
            if (s.behaviour) s.behaviour->ProcessFrame(info);
        } else if (s.playing) {
            s.playing = false;
            if (s.behaviour) s.behaviour->OnBehaviourPause(info);
        }
    }
}

}  // namespace engine
