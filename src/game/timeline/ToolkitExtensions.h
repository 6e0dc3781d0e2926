#pragma once
// ToolkitExtensions: queries over the timeline a director currently plays - the clips of one track kind
// whose asset is of one asset kind (the wave clips of a stage, its boss clips and their start times).
//
// Both walk every track (output) of the director's asset in file order and, within a track, its clips
// in clip order; tracks of another kind and clips of another asset kind are skipped. They always return
// a list, empty when nothing matches or when the director has no asset (or there is no director).
// The pointers live as long as the timeline asset (shared; held by the stage record and the director).
#include <vector>

#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

namespace nf::ToolkitExtensions {

template <class TTrack, class TAsset>
std::vector<const engine::TimelineClip*> GetClips(const engine::PlayableDirector* director) {
    if (!director || !director->GetAsset()) return {};
    return director->GetAsset()->FindClips<TTrack, TAsset>();
}

template <class TTrack, class TAsset>
std::vector<TAsset*> GetAssets(const engine::PlayableDirector* director) {
    std::vector<TAsset*> out;
    for (const engine::TimelineClip* clip : GetClips<TTrack, TAsset>(director))
        out.push_back(static_cast<TAsset*>(clip->asset.get()));
    return out;
}

}  // namespace nf::ToolkitExtensions
