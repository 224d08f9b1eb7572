// The user's actions on the dialogs, as the widgets' callbacks find them. A callback runs inside
// FLTK's dispatch, inside the loop's handler of the display's connection, where a nested loop (a
// complaint box, a modal dialog opened by a right-click) would leave the display unwatched; so
// each action is queued for its dialog and run through the DialogDriver from a posted message.
// A dialog's actions run one at a time, in the order the user made them: one that runs a nested
// loop holds back the later ones of its dialog until it returns, while those of other dialogs
// (the nested dialog's own) run inside that loop.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/loop/CWnd.h"

namespace zplat {

class DialogDriver;

class FltkUserActions final : public CWnd {
public:
    using Action = std::function<void(DialogDriver&)>;

    // A hidden window of the calling thread runs the actions.
    FltkUserActions();
    ~FltkUserActions() override;

    // Queues an action on the dialog of that window. An action of a kind other than 0 replaces the
    // last one queued for that dialog when it is of the same kind and still waits (a window being
    // resized gives many sizes; only the last counts).
    void Queue(HWND hwndDialog, Action action, int nKind = 0);
    // Whether actions on the dialog wait or run.
    bool HasPending(HWND hwndDialog) const;
    // The dialog goes: what waits for it is dropped.
    void Forget(HWND hwndDialog);
    // Runs whatever can run now, as the posted message does.
    void RunReady();

    // Called after each action with its dialog's window, whether the dialog is still there or not.
    std::function<void(HWND)> onRan;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Entry {
        Action action;
        int nKind;
    };
    struct DialogQueue {
        HWND hwnd;
        std::deque<Entry> entries;
        bool bRunning = false;
    };
    std::shared_ptr<DialogQueue> Find(HWND hwndDialog) const;
    void Post();

    std::vector<std::shared_ptr<DialogQueue>> m_queues;
    bool m_bPosted = false;
};

}  // namespace zplat
