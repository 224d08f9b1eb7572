// CZARN_DemoControl: the data manager control as the host holds it: created by its ProgID,
// activated in a window of the host, and driven only through IDispatch and the registered
// messages, as any third-party host drives it.
#pragma once

#include <string>

#include "host/CZARN_DemoDispatch.h"
#include "platform/com/OleObject.h"

class CWnd;
class CZARN_OleWndEx;
class IZARN_LinkedControl;

class CZARN_DemoControl {
public:
    static constexpr const char16_t* kProgId = u"ZARNDATAMANAGER.ZARNDataManagerCtrl.1";

    CZARN_DemoControl() = default;
    ~CZARN_DemoControl();
    CZARN_DemoControl(const CZARN_DemoControl&) = delete;
    CZARN_DemoControl& operator=(const CZARN_DemoControl&) = delete;

    // CLSIDFromProgID, then CoCreateInstance for IDispatch.
    HRESULT Create();
    // As a container activates it: the site first (none), then OLEIVERB_INPLACEACTIVATE in the
    // parent, then IOleWindow for the control's own window.
    HRESULT Activate(CWnd& parent);
    // The control's window (for the registered messages); null before activation.
    HWND Window() const { return m_hWnd; }
    bool IsCreated() const { return m_pDispatch != nullptr; }
    // Closes the control (its window goes) and lets go of every reference.
    void Release();

    // The methods, each a late-bound call.
    HRESULT SetCommonTools(CZARN_OleWndEx* pCommonTools);
    // The description's Windows-1252 bytes.
    HRESULT ExtractVariableFromCsvData(const std::string& strText);
    HRESULT LinkToVariable(const std::string& strVariable, SHORT sIndex, const std::string& strControl,
                           IZARN_LinkedControl* pControl);
    HRESULT DetachToVariable(const std::string& strVariable, const std::string& strControl);
    HRESULT SetSingleValue(const std::string& strControl, const std::string& strVariable, LONG lValue,
                           SHORT sPos);
    HRESULT GetSingleValue(const std::string& strVariable, SHORT sPos, LONG& rlValue);
    HRESULT SuspendRead();
    HRESULT ResumeRead();
    // The control's sentence for the last method call that failed, or "" (CZARN_DemoDispatch).
    const std::string& LastCallError() const { return m_calls.LastError(); }

    // The registered messages, sent to the control's window.
    // "UM_UPDATEDATA": shows the variable's values to that linked control.
    LRESULT UpdateData(const std::string& strControl, const std::string& strVariable);
    // "UM_UPDATEDATASEND2HARD": the same, and the values go to the processor ("SetData").
    LRESULT UpdateDataSendToHardware(const std::string& strControl, const std::string& strVariable);
    // "UM_INITCONTROL": initialises that linked control from the variable.
    LRESULT InitControl(const std::string& strControl, const std::string& strVariable);
    // "UM_RELOAD_PRESET" and "UM_RELOAD_SETTINGS": the group is read now.
    LRESULT ReloadPreset();
    LRESULT ReloadSettings();

private:
    LRESULT SendNamed(const char* pszMessage, const std::string& strControl, const std::string& strVariable);

    IDispatch* m_pDispatch = nullptr;
    IOleObject* m_pOleObject = nullptr;
    HWND m_hWnd = nullptr;
    CZARN_DemoDispatch m_calls;
};
