#include "platform/render/fltk/FltkUserActions.h"

#include <algorithm>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/DialogDriver.h"
#include "platform/dialogs/DialogState.h"

namespace zplat {
namespace {

constexpr UINT kRunActions = WM_USER + 1;

// The open dialog of that window, or null once it went.
CDialog* OpenDialog(HWND hwnd) {
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(hwnd));
    return pDialog != nullptr && pDialog->m_hWnd != nullptr && pDialog->State().IsOpen() ? pDialog : nullptr;
}

}  // namespace

FltkUserActions::FltkUserActions() {
    CreateTargetWindow();
}

FltkUserActions::~FltkUserActions() {
    DestroyWindow();
}

std::shared_ptr<FltkUserActions::DialogQueue> FltkUserActions::Find(HWND hwndDialog) const {
    for (const std::shared_ptr<DialogQueue>& queue : m_queues)
        if (queue->hwnd == hwndDialog) return queue;
    return nullptr;
}

void FltkUserActions::Queue(HWND hwndDialog, Action action, int nKind) {
    std::shared_ptr<DialogQueue> queue = Find(hwndDialog);
    if (!queue) {
        queue = std::make_shared<DialogQueue>();
        queue->hwnd = hwndDialog;
        m_queues.push_back(queue);
    }
    if (nKind != 0 && !queue->entries.empty() && queue->entries.back().nKind == nKind)
        queue->entries.back().action = std::move(action);
    else
        queue->entries.push_back({std::move(action), nKind});
    Post();
}

bool FltkUserActions::HasPending(HWND hwndDialog) const {
    const std::shared_ptr<DialogQueue> queue = Find(hwndDialog);
    return queue && (queue->bRunning || !queue->entries.empty());
}

void FltkUserActions::Forget(HWND hwndDialog) {
    if (std::shared_ptr<DialogQueue> queue = Find(hwndDialog)) queue->entries.clear();
    std::erase_if(m_queues, [&](const std::shared_ptr<DialogQueue>& queue) {
        return queue->hwnd == hwndDialog && !queue->bRunning;
    });
}

void FltkUserActions::Post() {
    if (m_bPosted || m_hWnd == nullptr) return;
    m_bPosted = PostMessage(kRunActions) != FALSE;
}

void FltkUserActions::RunReady() {
    for (;;) {
        std::shared_ptr<DialogQueue> ready;
        for (const std::shared_ptr<DialogQueue>& queue : m_queues)
            if (!queue->bRunning && !queue->entries.empty()) {
                ready = queue;
                break;
            }
        if (!ready) break;
        const Action action = std::move(ready->entries.front().action);
        ready->entries.pop_front();
        const HWND hwnd = ready->hwnd;
        if (CDialog* pDialog = OpenDialog(hwnd)) {
            struct Running {
                DialogQueue& queue;
                explicit Running(DialogQueue& q) : queue(q) { queue.bRunning = true; }
                ~Running() { queue.bRunning = false; }
            } running(*ready);
            DialogDriver driver(*pDialog);
            action(driver);
        } else {
            ready->entries.clear();
        }
        if (onRan) onRan(hwnd);
    }
    std::erase_if(m_queues, [](const std::shared_ptr<DialogQueue>& queue) {
        return !queue->bRunning && queue->entries.empty();
    });
}

LRESULT FltkUserActions::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunActions) {
        m_bPosted = false;
        RunReady();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace zplat
