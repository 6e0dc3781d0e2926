#pragma once
// IPauseGate: whether a pause may open now, asked by the in-stage screen's pause key and the in-stage
// panel's pause button. The stage answers (StageContext): no while anything already holds the game still
// (a result panel, a level-up or chest window, a revive video), once the stage has ended, and while the
// player is falling. The stage hands it to its screen, which passes it on to the panel it opens. Without
// a stage (a bare screen in a test or a gallery) a pause may open whenever nothing else holds one.
namespace nf {

class IPauseGate {
public:
    virtual bool PauseAllowed() const = 0;

protected:
    ~IPauseGate() = default;
};

}  // namespace nf
