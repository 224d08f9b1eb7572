// CZARN_DemoHost: the demo host application. It registers the module, creates and activates the
// control in its main window, hands it the common tools and the description, links its display
// controls, and runs the message loop, with the simulated processor behind its communication layer.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "host/CZARN_DemoCommonTools.h"
#include "host/CZARN_DemoCommunicationLayer.h"
#include "host/CZARN_DemoControl.h"
#include "host/CZARN_DemoDisplayManager.h"
#include "host/CZARN_DemoLinkedControl.h"
#include "host/CZARN_DemoMainWindow.h"
#include "host/CZARN_DemoMemoryMap.h"
#include "host/CZARN_DemoProcessor.h"
#include "host/CZARN_DemoReadStatistics.h"
#include "host/ZARN_DemoOptions.h"
#include "host/ZARN_DemoRegistration.h"

// How a run of the loop ended.
enum class EZARN_DemoEnd {
    Time,    // the time asked for was up
    Closed,  // WM_CLOSE came from elsewhere: the control, after the user chose to leave
};

class CZARN_DemoHost {
public:
    // The groups whose variables get a linked control: meters for "VUMeters", value holders for
    // the others.
    static constexpr const char* kLinkedGroups[] = {"VUMeters", "PlugIns", "Preset", "Settings"};

    // The loop's clock is whichever is current when Start runs; it must stay current until the
    // host is gone.
    explicit CZARN_DemoHost(ZARN_DemoOptions options);
    // Lets go of the control first (it goes with its last reference), then of everything it used.
    ~CZARN_DemoHost();
    CZARN_DemoHost(const CZARN_DemoHost&) = delete;
    CZARN_DemoHost& operator=(const CZARN_DemoHost&) = delete;

    // Reads the description, loads the processor's power-on memory (--memory), registers the module if
    // needed, creates and activates the control, gives it the tools and the description and links the
    // controls. False, with the reason, when a step fails; nothing further then works.
    bool Start(std::string& strError);

    // Runs the host's loop until WM_CLOSE reaches the main window: from the time limit d, or from
    // the control. Only after Start.
    EZARN_DemoEnd RunFor(zplat::Duration d);
    // Runs the host's loop until WM_CLOSE reaches the main window, with no time limit: the user
    // leaves (a front end posts WM_CLOSE), or the control closes the host. Only after Start.
    void Run();

    const ZARN_DemoOptions& Options() const { return m_options; }
    // The description's groups and variables, as the control's reader gave them.
    const CZARN_DemoMemoryMap& MemoryMap() const { return m_memoryMap; }
    const ZARN_DemoRegistrationResult& Registration() const { return m_registration; }
    CZARN_DemoProcessor& Processor() { return m_processor; }
    const CZARN_DemoReadStatistics& Statistics() const { return *m_pStatistics; }
    const CZARN_DemoDisplayManager& DisplayManager() const { return m_displayManager; }
    const CZARN_DemoCommonTools& CommonTools() const { return *m_pCommonTools; }
    CZARN_DemoMainWindow& MainWindow() { return m_mainWindow; }
    CZARN_DemoControl& Control() { return m_control; }
    const std::deque<CZARN_DemoLinkedControl>& LinkedControls() const { return m_linkedControls; }
    // The linked control of a variable; null when it has none.
    CZARN_DemoLinkedControl* LinkedControl(const std::string& strVariable);
    // When Start began, on the loop's clock.
    zplat::TimePoint StartTime() const { return m_startTime; }

private:
    // strError: "<strWhat>: <the HRESULT with its name and sentence>"; false.
    bool Fail(std::string& strError, std::string strWhat, HRESULT hr);
    // The same for a failed method call, with the control's own sentence after it.
    bool FailCall(std::string& strError, std::string strWhat, HRESULT hr);
    void SetUpProcessor();
    std::vector<ZARN_DemoReadArea> ReadAreas() const;

    ZARN_DemoOptions m_options;
    std::optional<std::string> m_previousRegistry;  // ZARN_REGISTRY before --registry set it
    bool m_bRegistrySet = false;
    std::string m_strDescription;  // the file's bytes, handed to the control
    CZARN_DemoMemoryMap m_memoryMap;
    ZARN_DemoRegistrationResult m_registration;
    zplat::TimePoint m_startTime{};

    // Everything the control uses is declared before the control, so it goes after it.
    CZARN_DemoProcessor m_processor;
    std::unique_ptr<CZARN_DemoReadStatistics> m_pStatistics;
    std::unique_ptr<CZARN_DemoCommunicationLayer> m_pCommunicationLayer;
    CZARN_DemoDisplayManager m_displayManager;
    CZARN_DemoMainWindow m_mainWindow;
    std::unique_ptr<CZARN_DemoCommonTools> m_pCommonTools;
    std::deque<CZARN_DemoLinkedControl> m_linkedControls;  // a deque keeps their addresses
    CZARN_DemoControl m_control;
};
