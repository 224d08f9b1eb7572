/*
 * Drives the control through COM from creation to release. Create must come first, as it obtains
 * the dispatch pointer that the late-bound methods call through; Activate then yields the window
 * that the registered messages are sent to. Methods pack their arguments in the order the control
 * expects and return the call's HRESULT, while the message senders return the window's LRESULT.
 * Release undoes both steps, after which Create may be called again.
 */
#include "host/CZARN_DemoControl.h"

#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_LinkedControl.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/OleWindow.h"
#include "platform/loop/CWnd.h"
#include "platform/loop/RegisteredMessages.h"
#include "platform/loop/WindowFunctions.h"

CZARN_DemoControl::~CZARN_DemoControl() {
    // Harmless after an explicit Release, which leaves the pointers null.
    Release();
}

HRESULT CZARN_DemoControl::Create() {
    // A second Create would overwrite the held pointer and lose its reference, so Release has to
    // come between.
    if (m_pDispatch != nullptr) return E_UNEXPECTED;
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(kProgId, &clsid);
    if (FAILED(hr)) return hr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&m_pDispatch));
    if (FAILED(hr)) return hr;
    m_calls.Reset(m_pDispatch);
    return S_OK;
}

HRESULT CZARN_DemoControl::Activate(CWnd& parent) {
    if (m_pDispatch == nullptr) return E_UNEXPECTED;
    // The reference is kept in the member, so if a later step fails Release still closes the
    // object and lets it go.
    HRESULT hr = m_pDispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_pOleObject));
    if (FAILED(hr)) return hr;
    if (FAILED(hr = m_pOleObject->SetClientSite(nullptr))) return hr;
    RECT place{0, 0, 400, 300};
    hr = m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent.GetSafeHwnd(), &place);
    if (FAILED(hr)) return hr;

    IOleWindow* pWindow = nullptr;
    if (FAILED(hr = m_pDispatch->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pWindow))))
        return hr;
    hr = pWindow->GetWindow(&m_hWnd);
    // The interface was needed only to ask for the handle, so it is released whether or not
    // GetWindow succeeded.
    pWindow->Release();
    return hr;
}

void CZARN_DemoControl::Release() {
    if (m_pOleObject != nullptr) {
        // Close has to come while the reference is still held; OLECLOSE_NOSAVE discards changes
        // without asking.
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
    }
    if (m_pDispatch != nullptr) {
        m_pDispatch->Release();
        m_pDispatch = nullptr;
    }
    m_calls.Reset(nullptr);
    m_hWnd = nullptr;
}

HRESULT CZARN_DemoControl::SetCommonTools(CZARN_OleWndEx* pCommonTools) {
    // The address travels as a plain integer, so the parameter's type matters: a derived object is
    // converted to its CZARN_OleWndEx base before the cast.
    return m_calls.Call(u"SetCommonTools",
                        CZARN_DemoArgs().Address(reinterpret_cast<LONG_PTR>(pCommonTools)));
}

HRESULT CZARN_DemoControl::ExtractVariableFromCsvData(const std::string& strText) {
    return m_calls.Call(u"ExtractVariableFromCsvData", CZARN_DemoArgs().Text(strText));
}

HRESULT CZARN_DemoControl::LinkToVariable(const std::string& strVariable, SHORT sIndex,
                                          const std::string& strControl, IZARN_LinkedControl* pControl) {
    return m_calls.Call(u"LinkToVariable", CZARN_DemoArgs()
                                               .Text(strVariable)
                                               .Short(sIndex)
                                               .Text(strControl)
                                               .Address(reinterpret_cast<LONG_PTR>(pControl)));
}

HRESULT CZARN_DemoControl::DetachToVariable(const std::string& strVariable, const std::string& strControl) {
    return m_calls.Call(u"DetachToVariable", CZARN_DemoArgs().Text(strVariable).Text(strControl));
}

HRESULT CZARN_DemoControl::SetSingleValue(const std::string& strControl, const std::string& strVariable,
                                          LONG lValue, SHORT sPos) {
    // The control's name goes first here, whereas LinkToVariable and DetachToVariable put the
    // variable first. Both are strings, so the compiler will not notice a swap.
    return m_calls.Call(u"SetSingleValue",
                        CZARN_DemoArgs().Text(strControl).Text(strVariable).Long(lValue).Short(sPos));
}

HRESULT CZARN_DemoControl::GetSingleValue(const std::string& strVariable, SHORT sPos, LONG& rlValue) {
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = m_calls.Call(u"GetSingleValue", CZARN_DemoArgs().Text(strVariable).Short(sPos), &result);
    if (SUCCEEDED(hr)) {
        VARIANT asLong;
        VariantInit(&asLong);
        // The answer may come in another variant type, so it is converted: a text "12" gives 12.
        // rlValue is written only if both the call and the conversion succeed, and otherwise keeps
        // its old value.
        hr = VariantChangeType(&asLong, &result, 0, VT_I4);
        if (SUCCEEDED(hr)) rlValue = asLong.lVal;
    }
    // Runs on failure too, since the result may own a string or an object; asLong holds at most a
    // plain number and needs no clearing.
    VariantClear(&result);
    return hr;
}

HRESULT CZARN_DemoControl::SuspendRead() {
    return m_calls.Call(u"SuspendRead", CZARN_DemoArgs());
}

HRESULT CZARN_DemoControl::ResumeRead() {
    return m_calls.Call(u"ResumeRead", CZARN_DemoArgs());
}

LRESULT CZARN_DemoControl::SendNamed(const char* pszMessage, const std::string& strControl,
                                     const std::string& strVariable) {
    // The window receives bare pointers into the two strings. That works because SendMessageA
    // returns only after the message is handled; a posted message could arrive when the strings
    // are gone. Registering the same name again gives the same number, so nothing has to be
    // cached.
    return SendMessageA(m_hWnd, RegisterWindowMessageA(pszMessage),
                        reinterpret_cast<WPARAM>(strControl.c_str()),
                        reinterpret_cast<LPARAM>(strVariable.c_str()));
}

LRESULT CZARN_DemoControl::UpdateData(const std::string& strControl, const std::string& strVariable) {
    return SendNamed("UM_UPDATEDATA", strControl, strVariable);
}

LRESULT CZARN_DemoControl::UpdateDataSendToHardware(const std::string& strControl,
                                                    const std::string& strVariable) {
    return SendNamed("UM_UPDATEDATASEND2HARD", strControl, strVariable);
}

LRESULT CZARN_DemoControl::InitControl(const std::string& strControl, const std::string& strVariable) {
    return SendNamed("UM_INITCONTROL", strControl, strVariable);
}

LRESULT CZARN_DemoControl::ReloadPreset() {
    // This message names no control or variable, so both parameters are zero and SendNamed is not
    // used.
    return SendMessageA(m_hWnd, RegisterWindowMessageA("UM_RELOAD_PRESET"), 0, 0);
}

LRESULT CZARN_DemoControl::ReloadSettings() {
    return SendMessageA(m_hWnd, RegisterWindowMessageA("UM_RELOAD_SETTINGS"), 0, 0);
}
