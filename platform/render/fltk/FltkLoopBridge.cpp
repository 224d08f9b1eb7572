#include "platform/render/fltk/FltkLoopBridge.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/loop/WindowMessages.h"
#include "platform/render/fltk/FltkDisplay.h"

namespace zplat {
namespace {

FltkLoopBridge* g_pBridge = nullptr;

// Rounds of FLTK's check in one idle time when Xlib keeps reading events into its queue while
// the bridge draws (a server that floods us); the rest waits for the next pass.
constexpr int kMaxQueuedRounds = 16;

}  // namespace

// A hidden window whose timer lets FLTK run its timeouts while a mouse button is held.
class FltkLoopBridge::HeldButtonTimer final : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1;

    explicit HeldButtonTimer(FltkLoopBridge& bridge) : m_bridge(bridge) { CreateTargetWindow(); }
    ~HeldButtonTimer() override { DestroyWindow(); }

    bool IsRunning() const { return m_bRunning; }

    void Follow(bool bHeld) {
        if (bHeld == m_bRunning || m_hWnd == nullptr) return;
        m_bRunning = bHeld;
        if (bHeld)
            SetTimer(kTimerId, static_cast<UINT>(kHeldButtonPeriod.count()), nullptr);
        else
            KillTimer(kTimerId);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == kTimerId) {
            m_bridge.Dispatch();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    FltkLoopBridge& m_bridge;
    bool m_bRunning = false;
};

std::unique_ptr<FltkLoopBridge> FltkLoopBridge::Open() {
    if (g_pBridge != nullptr || !OpenFltkDisplay()) return nullptr;
    return std::unique_ptr<FltkLoopBridge>(new FltkLoopBridge);
}

FltkLoopBridge* FltkLoopBridge::Current() {
    return g_pBridge;
}

FltkLoopBridge::FltkLoopBridge() {
    g_pBridge = this;
    m_pHeldButtonTimer = std::make_unique<HeldButtonTimer>(*this);
    m_watch = FileDescriptorWatch(FltkDisplayDescriptor(), POLLIN, [this](int, short) {
        ++m_nReady;
        Dispatch();
    });
    m_idleWork = IdleWork([this] { ShowAndSend(); });
}

FltkLoopBridge::~FltkLoopBridge() {
    m_idleWork.Reset();
    m_watch.Reset();
    m_pHeldButtonTimer.reset();
    // What the windows' owners took down before us still has to leave the server.
    Fl::flush();
    g_pBridge = nullptr;
}

FltkLoopBridge::SyncId FltkLoopBridge::AddSync(std::function<void()> sync) {
    const SyncId id = m_nNextSync++;
    m_syncs.push_back({id, std::move(sync)});
    return id;
}

void FltkLoopBridge::RemoveSync(SyncId id) {
    std::erase_if(m_syncs, [id](const Sync& sync) { return sync.id == id; });
}

void FltkLoopBridge::Dispatch() {
    // Reads what the connection holds and dispatches it, with FLTK's due timeouts; never waits.
    Fl::check();
    FollowHeldButton();
}

bool FltkLoopBridge::FollowsAHeldButton() const {
    return m_pHeldButtonTimer && m_pHeldButtonTimer->IsRunning();
}

void FltkLoopBridge::FollowHeldButton() {
    if (m_pHeldButtonTimer) m_pHeldButtonTimer->Follow(Fl::pushed() != nullptr);
}

void FltkLoopBridge::ShowAndSend() {
    if (m_bShowing) return;
    struct Showing {
        bool& bShowing;
        explicit Showing(bool& b) : bShowing(b) { bShowing = true; }
        ~Showing() { bShowing = false; }
    } showing(m_bShowing);
    ++m_nIdle;
    for (int nRound = 0; nRound < kMaxQueuedRounds; ++nRound) {
        // A sync may remove itself or another: a copy of the ids keeps the walk whole.
        std::vector<SyncId> ids;
        ids.reserve(m_syncs.size());
        for (const Sync& sync : m_syncs) ids.push_back(sync.id);
        for (SyncId id : ids) {
            const auto it =
                std::find_if(m_syncs.begin(), m_syncs.end(), [id](const Sync& s) { return s.id == id; });
            if (it == m_syncs.end()) continue;
            const std::function<void()> sync = it->sync;
            sync();
        }
        Fl::flush();
        // Drawing may have read events into Xlib's queue; the connection then looks idle.
        if (XQLength(fl_display) == 0) break;
        Fl::check();
        FollowHeldButton();
    }
}

}  // namespace zplat
