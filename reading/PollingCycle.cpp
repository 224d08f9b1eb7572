// The polling cycle: the start timer, the polling timer's passes over "VUMeters" (and "PlugIns"
// after every 20th successful read), the processor question, and suspending and resuming.
#include <memory>
#include <new>

#include "control/CZARN_DataManagerCtrl.h"
#include "control/DataManagerTimers.h"
#include "outside/CBstr.h"
#include "outside/CZARN_Dialog.h"
#include "outside/CZARN_Group.h"
#include "outside/CZARN_OleWndEx.h"
#include "outside/ZARN_ErrorHandling.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/loop/WindowMessages.h"

using zplat::CriticalSectionScope;

namespace {

constexpr int kErrorBeforeCall = 9999;  // what the error value holds until the processor answers
constexpr SHORT kReadsPerPlugInsRead = 20;
constexpr UINT kSystemQuestionStyle = MB_SYSTEMMODAL | MB_RETRYCANCEL;  // 4101
constexpr UINT kHostQuestionStyle = MB_RETRYCANCEL;                     // 5
constexpr const char* kQuestion = "The processor is not responding.\n Do you want to leave or retry";
constexpr const char* kNoMemoryForQuestion =
    "\tERROR! DataManager On Timer: out of memory for the question, retrying\n";

}  // namespace

void CZARN_DataManagerCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kStartTimerId) {
        KillTimer(kStartTimerId);
        SetTimer(kPollTimerId, kPollPeriodMs, nullptr);
        Default();
        return;
    }
    if (nIDEvent != kPollTimerId) {
        Default();
        return;
    }
    if (RunPollingPass()) Default();
}

bool CZARN_DataManagerCtrl::RunPollingPass() {
    CriticalSectionScope lock(&m_csAccess);
    if (m_pCommunicationLayer == nullptr) return true;

    // The number of slots is read afresh at every step: a host may load a description from the
    // question's loop.
    for (INT_PTR i = 0; i < m_arrGroups.GetSize(); ++i) {
        auto* pGroup = static_cast<CZARN_Group*>(m_arrGroups.GetAt(i));
        if (pGroup == nullptr) continue;
        const CString strName = pGroup->GetName();
        if (strName != "VUMeters" && !(m_bReadPlugIns && strName == "PlugIns")) continue;

        _AfxZARNErrorHandlingAddErrorMsg(0, "\tINFORMATION! DataManager On Timer");
        int nError = kErrorBeforeCall;
        CBstr* pRead = nullptr;
        m_bReadPlugIns = false;
        ReadGroupBlock(*pGroup, pRead, nError);
        // A block that comes with an error is still the caller's to free.
        std::unique_ptr<CBstr> pBlock(pRead);

        if (nError == ZARN_ERROR_PROCESSOR_NOT_RESPONDING) {
            pBlock.reset();
            AskAfterSilentProcessor(lock);
            return false;
        }
        if (!pBlock) {
            lock.Leave();
            KillTimer(kPollTimerId);
            _AfxZARNErrorHandlingAddErrorMsg(0, " Erreur lecture Vum\xE8tres 2\n");
            SetTimer(kStartTimerId, kStartAfterNoBlockMs, nullptr);
            return false;
        }
        if (static_cast<DWORD>(pBlock->GetLength()) < pGroup->m_dwExpectedLength) {
            _AfxZARNErrorHandlingAddErrorMsg(0, " Erreur lecture Vum\xE8tres 3\n");
            pBlock.reset();
            lock.Leave();
            return false;
        }
        DistributeGroupBlock(*pGroup, *pBlock, /*bFirstRead=*/false);
        pBlock.reset();

        if (++m_nCycleCount < kReadsPerPlugInsRead) break;
        m_nCycleCount = 0;
        m_bReadPlugIns = true;  // and the walk goes on: a "PlugIns" group further on is read now
    }
    return true;
}

void CZARN_DataManagerCtrl::AskAfterSilentProcessor(zplat::CriticalSectionScope& lock) {
    KillTimer(kPollTimerId);
    // The window went during the read (the host destroyed it, or released the control, from the
    // processor's call): no timer can be set and nobody is asked; a box without its owner would
    // put the question to the user on behalf of a control that is gone.
    if (m_hWnd == nullptr) {
        lock.Leave();
        return;
    }
    if (m_bNoMsgBox) {
        SetTimer(kPollTimerId, kSilentRetryPeriodMs, nullptr);
        lock.Leave();
        return;
    }

    // The lock stays held while the question's loop runs; the same thread may enter again.
    UINT nAnswer = 0;
    try {
        if (m_pMessageBox != nullptr) {
            m_pMessageBox->SetDefaultButton(IDRETRY);
            nAnswer = m_pMessageBox->CreateMessageBox(this, "", kQuestion, kHostQuestionStyle);
        } else {
            nAnswer = static_cast<UINT>(AfxMessageBox(kQuestion, kSystemQuestionStyle, 0));
        }
    } catch (const std::bad_alloc&) {
        // No memory to put the question: nobody has chosen to leave, so the control goes on
        // retrying on its own, once a second, as when the host wants no boxes. The next silent
        // read asks again.
        if (m_hWnd != nullptr) SetTimer(kPollTimerId, kSilentRetryPeriodMs, nullptr);
        lock.Leave();
        _AfxZARNErrorHandlingAddErrorMsg(0, kNoMemoryForQuestion);
        return;
    }

    // The control's window went while the question was open (the host destroyed it, or released
    // the control, from the question's loop): the question has ended without an answer, and
    // nothing of the pass goes on, not even leaving the host.
    if (m_hWnd == nullptr) {
        lock.Leave();
        return;
    }
    if (nAnswer == static_cast<UINT>(IDRETRY)) {
        SetTimer(kPollTimerId, kPollPeriodMs, nullptr);
        lock.Leave();
        return;
    }

    CWnd* pMainFrame = nullptr;
    if (m_pCommonTools != nullptr) m_pCommonTools->InvokeHelperEx(m_strGetTool, &pMainFrame, "MAINFRAMEWND");
    if (pMainFrame != nullptr) {
        lock.Leave();
        PostMessageA(pMainFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
        return;
    }
    _AfxZARNErrorHandlingAddErrorMsg(0, " Erreur lecture Vum\xE8tres 1\n");
    lock.Leave();
}

void CZARN_DataManagerCtrl::SuspendRead() {
    KillTimer(kPollTimerId);
}

void CZARN_DataManagerCtrl::ResumeRead() {
    SetTimer(kPollTimerId, kPollPeriodMs, nullptr);
}
