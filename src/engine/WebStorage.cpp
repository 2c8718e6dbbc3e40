#include "engine/WebStorage.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include "engine/SyncCoalescer.h"

namespace {

engine::SyncCoalescer& Coalescer() {
    static engine::SyncCoalescer c;
    return c;
}

}  // namespace

// True when some mounted file system has a syncfs (IDBFS at /persistent in the page); under
// node the folders are real files and there is nothing to copy.
// The bodies below are JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, smashway_storage_mirrored, (), {
    try {
        return FS.getMounts(FS.root.mount).some(function(m) { return !!(m.type && m.type.syncfs); }) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// One FS.syncfs pass; its end is reported to smashway_storage_sync_done.
EM_JS(void, smashway_storage_start_sync, (), {
    var finished = false;
    function finish(err) {
        if (finished) return;
        finished = true;
        if (err) console.error("smashway: could not save to the browser's storage: " + err);
        _smashway_storage_sync_done(err ? 0 : 1);
    }
    try {
        FS.syncfs(false, finish);
    } catch (e) {
        // Reported on the next tick so the caller never re-enters the coalescer.
        setTimeout(function() { finish(e); }, 0);
    }
});

// Stamps are kept per path in the module, as milliseconds.
EM_JS(void, smashway_storage_stamp_ahead, (const char* path), {
    try {
        var p = UTF8ToString(path);
        var stamps = Module.smashwayStamps || (Module.smashwayStamps = {});
        var t = FS.stat(p).mtime.getTime();
        var last = stamps[p];
        if (last !== undefined && t <= last) {
            t = last + 1;
            FS.utime(p, new Date(t), new Date(t));
        }
        stamps[p] = t;
    } catch (e) {
        // A file gone again has nothing to mirror.
    }
});
// clang-format on

namespace {

void StartPass() { smashway_storage_start_sync(); }

void OnTick(void*) {
    if (Coalescer().OnTick()) StartPass();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void smashway_storage_sync_done(int ok) {
    if (Coalescer().OnSyncDone(ok != 0)) StartPass();
}

namespace engine::web {

void RequestSync() {
    if (!smashway_storage_mirrored()) return;
    if (Coalescer().Request()) emscripten_async_call(&OnTick, nullptr, 0);
}

void NoteSaved(const std::string& path) {
    if (!smashway_storage_mirrored()) return;
    smashway_storage_stamp_ahead(path.c_str());
    if (Coalescer().Request()) emscripten_async_call(&OnTick, nullptr, 0);
}

void SyncNow() {
    if (!smashway_storage_mirrored()) return;
    Coalescer().StartNow();
    StartPass();
}

int CompletedSyncs() { return Coalescer().completed(); }
bool Syncing() { return Coalescer().syncing(); }
bool LastSyncOk() { return Coalescer().lastOk(); }

}  // namespace engine::web

#else

namespace engine::web {

void RequestSync() {}
void NoteSaved(const std::string&) {}
void SyncNow() {}
int CompletedSyncs() { return 0; }
bool Syncing() { return false; }
bool LastSyncOk() { return true; }

}  // namespace engine::web

#endif
