// FltkPresenter: the dialogs and message boxes of the process as FLTK windows on an X display. One
// object is both presenters (DialogPresenter for dialogs, Presenter for boxes), as the terminal
// front end's pair serves both seams; the seams stay two. Every top-level dialog, modeless or
// modal, gets a window (FltkDialogWindow.h) that shows its state after each piece of work the
// loop did (the bridge's sync); a dialog inside another (a property frame's page) is shown in that
// one's window. The user's clicks and keys become the DialogDriver's actions, the notifications
// the system code receives being those of a scripted or terminal user. A box is a modal window
// (FltkMessageBox.h) answered through its session.
//
// Dialogs and boxes of another thread than the presenter's go to the presenters there were before
// it: FLTK serves one thread.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "platform/dialogs/DialogPresenter.h"
#include "platform/dialogs/Presenter.h"
#include "platform/render/fltk/FltkLoopBridge.h"
#include "platform/render/fltk/FltkUserActions.h"

class CDialog;

namespace zplat {

class FltkDialogWindow;
class FltkMessageBox;

class FltkPresenter final : public Presenter, public DialogPresenter {
public:
    // Where a display can be opened: joins FLTK to the calling thread's loop (FltkLoopBridge.h) and
    // becomes the current presenter of dialogs and of boxes, the ones before coming back when it
    // goes. Null, with nothing changed, where no display can be opened (the caller then shows
    // dialogs as text) or another bridge stands.
    static std::unique_ptr<FltkPresenter> TryInstall();
    ~FltkPresenter() override;
    FltkPresenter(const FltkPresenter&) = delete;
    FltkPresenter& operator=(const FltkPresenter&) = delete;

    void DialogOpened(DialogSession& session) override;
    void DialogClosed(DialogSession& session) override;
    void Present(MessageBoxSession& session) override;

    // The bridge, for a host that shows windows of its own beside the dialogs (its syncs run with
    // the presenter's).
    FltkLoopBridge& Bridge() const { return *m_pBridge; }
    FltkUserActions& Actions() { return m_actions; }
    // Shows every open dialog's state now; what the bridge does each time the loop runs out of work.
    void Sync();

    // The window of an open top-level dialog (or of the dialog it lies in), or null.
    FltkDialogWindow* WindowOf(const CDialog& dialog) const;
    // Every open top-level dialog's window, in the order they opened.
    const std::vector<FltkDialogWindow*>& Windows() const { return m_windows; }
    // The innermost open box, or null; how many are open.
    FltkMessageBox* OpenBox() const { return m_boxes.empty() ? nullptr : m_boxes.back(); }
    std::size_t OpenBoxes() const { return m_boxes.size(); }

private:
    explicit FltkPresenter(std::unique_ptr<FltkLoopBridge> pBridge);
    bool IsOurThread() const { return std::this_thread::get_id() == m_thread; }

    std::unique_ptr<FltkLoopBridge> m_pBridge;
    FltkUserActions m_actions;
    Presenter* m_pPreviousBoxes;
    DialogPresenter* m_pPreviousDialogs;
    std::thread::id m_thread;
    std::vector<FltkDialogWindow*> m_windows;
    std::vector<FltkMessageBox*> m_boxes;
    FltkLoopBridge::SyncId m_nSync = 0;
};

}  // namespace zplat
