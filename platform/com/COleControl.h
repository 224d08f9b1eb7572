// COleControl: the base of an in-process control object. It owns the control's window, which
// the container creates when it activates the control; timers and messages need that window.
#pragma once

#include "platform/com/DispatchMap.h"
#include "platform/com/Guid.h"
#include "platform/loop/CWnd.h"

class COleControl : public CWnd {
public:
    COleControl() = default;
    ~COleControl() override;

    // In-place activation: creates the control's window on the calling thread, once. Returns
    // TRUE when the window exists afterwards.
    BOOL CreateControlWindow(CWnd* pParentWnd = nullptr);

    // Records the dispatch and event interfaces the control implements.
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    const IID* GetPrimaryIID() const { return m_piidPrimary; }
    const IID* GetEventsIID() const { return m_piidEvents; }

protected:
    // The root of every control's dispatch map: it offers no method of its own.
    static const zplat::DispatchMap* GetThisDispatchMap();
    virtual const zplat::DispatchMap* GetDispatchMap() const;

private:
    const IID* m_piidPrimary = nullptr;
    const IID* m_piidEvents = nullptr;
};
