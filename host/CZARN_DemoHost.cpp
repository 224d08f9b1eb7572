/*
 * Brings up a whole host around the control, then runs its message loop. Start works in a fixed
 * order, since each step needs the earlier ones: the description gives the groups, meters and read
 * areas, the communication layer needs the processor and statistics, and the control needs the
 * registered module, a window and the tools before it can load and link. The first step that fails
 * ends Start with a reason, and what was made until then is left to the destructor. RunFor and Run
 * only pump messages and rely on a finished Start.
 */
#include "host/CZARN_DemoHost.h"

#include <algorithm>
#include <cstdlib>

#include "host/ZARN_DemoInputFile.h"
#include "host/ZARN_DemoMemoryImage.h"
#include "platform/com/ErrorText.h"
#include "platform/com/ModuleLoading.h"
#include "platform/com/RegistryPath.h"
#include "platform/loop/MessageLoop.h"

CZARN_DemoHost::CZARN_DemoHost(ZARN_DemoOptions options) : m_options(std::move(options)) {}

CZARN_DemoHost::~CZARN_DemoHost() {
    // The control's code lives in the module, so its references must go before FreeLibrary can
    // unload it.
    m_control.Release();
    if (m_registration.hModule != nullptr) FreeLibrary(m_registration.hModule);
    if (m_bRegistrySet) {
        // An empty optional means the variable was not set before, which differs from set to an
        // empty text; in that case it is removed again.
        if (m_previousRegistry) {
            setenv(zplat::kRegistrySetting, m_previousRegistry->c_str(), 1);
        } else {
            unsetenv(zplat::kRegistrySetting);
        }
    }
}

// The result is false in every case, so that a failing step can report and return in one
// statement.
bool CZARN_DemoHost::Fail(std::string& strError, std::string strWhat, HRESULT hr) {
    strError = std::move(strWhat) + ": " + zplat::DescribeHResult(hr);
    return false;
}

bool CZARN_DemoHost::FailCall(std::string& strError, std::string strWhat, HRESULT hr) {
    Fail(strError, std::move(strWhat), hr);
    // The sentence belongs to the last method call, so this must run before another call through
    // the control replaces it.
    if (!m_control.LastCallError().empty()) strError += "; " + m_control.LastCallError();
    return false;
}

bool CZARN_DemoHost::Start(std::string& strError) {
    m_startTime = zplat::CurrentClock().Now();
    if (!m_options.strRegistry.empty()) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // gave.
        if (const char* pszBefore = std::getenv(zplat::kRegistrySetting)) m_previousRegistry = pszBefore;
        setenv(zplat::kRegistrySetting, m_options.strRegistry.c_str(), 1);
        m_bRegistrySet = true;
    }

    if (!ZARN_DemoReadInputFile(m_options.strDescription, "description", m_strDescription, strError))
        return false;
    // Parsed from the same bytes the control is given later, so both sides work from one
    // description.
    m_memoryMap = CZARN_DemoMemoryMap(m_strDescription);
    std::vector<std::string> groupNames;
    for (const ZARN_DemoGroup& group : m_memoryMap.Groups()) groupNames.push_back(group.strName);
    m_pStatistics = std::make_unique<CZARN_DemoReadStatistics>(std::move(groupNames));
    SetUpProcessor();
    // The memory image must be in place before the control loads the description, because that
    // load already reads from the processor.
    if (!m_options.strMemory.empty() &&
        !ZARN_DemoLoadMemoryImage(m_options.strMemory, m_processor.Memory(), strError))
        return false;
    m_pCommunicationLayer =
        std::make_unique<CZARN_DemoCommunicationLayer>(m_processor, *m_pStatistics, ReadAreas());

    // Must come before Create, which looks the control up by its ProgID in the registry.
    m_registration = ZARN_DemoEnsureRegistered(m_options.strModule);
    if (m_registration.eOutcome == EZARN_DemoRegistration::Failed) {
        strError = m_registration.strError;
        return false;
    }

    if (!m_mainWindow.CreateTargetWindow(nullptr, "ZARN demo host")) {
        strError = "cannot create the main window";
        return false;
    }
    HRESULT hr = m_control.Create();
    if (FAILED(hr)) return Fail(strError, "cannot create the control by its ProgID", hr);
    if (FAILED(hr = m_control.Activate(m_mainWindow)))
        return Fail(strError, "cannot activate the control", hr);

    ZARN_DemoInformation information;
    information.bNoMsgBox = m_options.bNoMsgBox;
    information.bDebug = m_options.bDebug;
    information.strMessageBox = m_options.strMessageBox;
    information.strAppPath = m_options.strAppPath;
    information.strProjectDir = m_options.strProjectDir;
    m_pCommonTools = std::make_unique<CZARN_DemoCommonTools>(
        std::move(information), m_pCommunicationLayer.get(), &m_displayManager, &m_mainWindow);
    // The tools go in before the description: the load reads through the communication layer,
    // which the control can only reach through them.
    if (FAILED(hr = m_control.SetCommonTools(m_pCommonTools.get())))
        return FailCall(strError, "SetCommonTools failed", hr);
    if (FAILED(hr = m_control.ExtractVariableFromCsvData(m_strDescription)))
        return FailCall(strError, "ExtractVariableFromCsvData failed", hr);
    m_pStatistics->RestartIntervals();

    // Linked after the load, each control is then initialised from what the load read.
    for (const char* pszGroup : kLinkedGroups) {
        const ZARN_DemoGroup* pGroup = m_memoryMap.FindGroup(pszGroup);
        // A description may lack any of these groups; it then simply gets no linked controls for
        // it.
        if (pGroup == nullptr) continue;
        for (const ZARN_DemoVariable* pVariable : m_memoryMap.Members(*pGroup)) {
            CZARN_DemoLinkedControl& linked =
                m_linkedControls.emplace_back(pGroup->strName, pVariable->strName, pVariable->nValues);
            // The control is given the address of the deque's element, which stays put while
            // further ones are appended.
            hr = m_control.LinkToVariable(linked.Variable(), linked.LinkIndex(), linked.ControlName(),
                                          &linked);
            if (FAILED(hr)) return FailCall(strError, "LinkToVariable " + linked.Variable() + " failed", hr);
            m_control.InitControl(linked.ControlName(), linked.Variable());
        }
    }
    return true;
}

void CZARN_DemoHost::SetUpProcessor() {
    m_processor.SetSlowAnswer(zplat::Duration(m_options.nSlowMs));
    if (const ZARN_DemoGroup* pMeters = m_memoryMap.FindGroup("VUMeters")) {
        // The location is cut to its low 8 bits, as the control's reads carry it: 0x102 becomes
        // 0x02.
        for (const ZARN_DemoVariable* pVariable : m_memoryMap.Members(*pMeters))
            m_processor.AddMeter(pVariable->nLocation & 0xFF, pVariable->nAddress, pVariable->nValues);
    }
}

std::vector<ZARN_DemoReadArea> CZARN_DemoHost::ReadAreas() const {
    std::vector<ZARN_DemoReadArea> areas;
    for (const ZARN_DemoGroup& group : m_memoryMap.Groups()) {
        // Cut to the widths the control asks with, or an exact match would fail and the read would
        // be counted for no group. An address of 0x12345 becomes 0x2345.
        areas.push_back({group.strName, group.nLocation & 0xFF, static_cast<int>(group.dwAddress & 0xFFFF),
                         static_cast<int>(group.dwSize & 0xFFFF)});
    }
    return areas;
}

// Names are compared exactly, and the description keeps them upper-cased, so the caller must pass
// them that way.
CZARN_DemoLinkedControl* CZARN_DemoHost::LinkedControl(const std::string& strVariable) {
    const auto it = std::find_if(
        m_linkedControls.begin(), m_linkedControls.end(),
        [&strVariable](const CZARN_DemoLinkedControl& c) { return c.Variable() == strVariable; });
    return it != m_linkedControls.end() ? &*it : nullptr;
}

EZARN_DemoEnd CZARN_DemoHost::RunFor(zplat::Duration d) {
    // Clamped before the cast, since a negative duration would otherwise wrap to a huge UINT; zero
    // or less becomes USER_TIMER_MINIMUM.
    const auto nMilliseconds = static_cast<UINT>(
        std::clamp<zplat::Duration::rep>(d.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    const UINT_PTR nClose = m_mainWindow.CloseAfter(nMilliseconds);
    m_mainWindow.SetLoopRunning(true);
    zplat::RunMessageLoop();
    m_mainWindow.SetLoopRunning(false);
    // When something else closed the loop first, the timer is still pending and could end a later
    // run too early.
    m_mainWindow.Cancel(nClose);
    return m_mainWindow.ClosedByTime() ? EZARN_DemoEnd::Time : EZARN_DemoEnd::Closed;
}

void CZARN_DemoHost::Run() {
    // Without a closing timer, this returns only once a WM_CLOSE comes from the user's side or the
    // control.
    m_mainWindow.SetLoopRunning(true);
    zplat::RunMessageLoop();
    m_mainWindow.SetLoopRunning(false);
}
