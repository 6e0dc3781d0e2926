#pragma once
// IStageRun: what the shell asks of a stage that has ended - the run to report and the revive the lost
// panel (or the game's failed-stage screen) offers. The stage implements it (StageController); whoever
// shows a result panel hands it the stage (GameSceneShell::ShowResult).
//
// StageRunRef is how a panel holds it: a checked reference, since the result panels live on the run-wide
// shell canvas and outlive the stage scene (a revive video may answer after the stage has unloaded).
// A reference that is unset, or whose stage is gone, gives no stage: an empty summary, no revive.
// Main thread only.
#include <string>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace nf {

// The run a result panel reports.
struct StageRunSummary {
    std::string portrait;  // the played character's picture (atlas name); empty: none known
    std::string nameZh, nameEn;
    double seconds = 0;  // stage time reached
    int kills = 0;
    int coins = 0;  // coins picked up in this run
};

class IStageRun {
public:
    // Revives the player of a lost stage (a stage not lost logs and stays as it is).
    virtual void Resurrect() = 0;
    // The run as it stands: the character played, the stage time, the kills and the coins picked up.
    virtual StageRunSummary Summary() const = 0;

protected:
    ~IStageRun() = default;
};

class StageRunRef {
public:
    StageRunRef() = default;
    // A stage that is a scene component: the reference ends when its component is destroyed.
    template <class Stage>
        requires(std::is_base_of_v<engine::Component, Stage> && std::is_base_of_v<IStageRun, Stage>)
    StageRunRef(Stage* stage)  // NOLINT: implicit on purpose, like a pointer
        : owner(stage), run(stage) {}

    // The stage while it lives, else nullptr.
    IStageRun* Get() const { return owner.Get() ? run : nullptr; }
    // The run of the stage while it lives, else an empty one.
    StageRunSummary Summary() const {
        const IStageRun* stage = Get();
        return stage ? stage->Summary() : StageRunSummary{};
    }

private:
    engine::WeakRef<engine::Component> owner;
    IStageRun* run = nullptr;
};

}  // namespace nf
