#pragma once
// Decides when the browser's saves are mirrored to IndexedDB. A mirror pass copies every
// changed file, so saves that land before a pass starts ride along with it: a burst of saves
// in one frame starts one pass (on the next tick), saves during a pass start exactly one more
// when it ends, and no save is left unmirrored. Plain logic, so both forms test it.

namespace engine {

class SyncCoalescer {
public:
    /// A save happened. True when the caller must queue a tick (none queued, no pass running);
    /// otherwise the queued tick or the end of the running pass picks the save up.
    bool Request() {
        pending_ = true;
        if (tickQueued_ || inFlight_ > 0) return false;
        tickQueued_ = true;
        return true;
    }
    /// The queued tick ran. True when a pass must start now.
    bool OnTick() {
        tickQueued_ = false;
        return TryStart();
    }
    /// A pass started outside the queue (page hide): it covers everything saved so far.
    void StartNow() {
        pending_ = false;
        ++inFlight_;
    }
    /// A pass ended. True when a follow-up pass must start now (saves landed during it).
    /// A failed pass is not retried by itself: the next save or page hide starts one, and
    /// that pass copies everything still differing.
    bool OnSyncDone(bool ok) {
        if (inFlight_ > 0) --inFlight_;
        ++completed_;
        lastOk_ = ok;
        return TryStart();
    }

    bool syncing() const { return inFlight_ > 0; }
    /// Saves not yet covered by a started pass.
    bool pending() const { return pending_; }
    int completed() const { return completed_; }
    /// Whether the last finished pass succeeded (true before the first).
    bool lastOk() const { return lastOk_; }

private:
    bool TryStart() {
        if (!pending_ || inFlight_ > 0) return false;
        pending_ = false;
        ++inFlight_;
        return true;
    }

    bool pending_ = false;
    bool tickQueued_ = false;
    int inFlight_ = 0;
    int completed_ = 0;
    bool lastOk_ = true;
};

}  // namespace engine
