// CZARN_GuiMainWindow: the window front end's main window, showing what the terminal's main
// screen shows: a menu bar of every command with its key, a tool bar (reloads, reading on or
// suspended, the processor's fault switches, the run's time and state), the meters with their
// peaks, the plug-ins and the settings, the preset with an editor of the picked value (steps of
// 1 and 10, a number typed and sent), the read statistics and the writes, the status line and the
// keys. It is resizable (ZARN_GuiLayout.h). It acts on nothing itself: every command, pick, value
// and the close box go to the callbacks, and Show brings the widgets to a state.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/ZARN_DemoCommandKeys.h"
#include "host/ZARN_DemoScreenState.h"
#include "host/gui/ZARN_GuiLayout.h"
#include "platform/core/WinTypes.h"
#include "platform/loop/Clock.h"

class Fl_Box;
class Fl_Button;
class Fl_Light_Button;
class Fl_Menu_Bar;
class Fl_Widget;
class CZARN_GuiMetersView;
class CZARN_GuiNumberInput;
class CZARN_GuiStatisticsTable;
class CZARN_GuiValuesTable;

class CZARN_GuiMainWindow final : public Fl_Double_Window {
public:
    static constexpr const char* kTitle = "zarn-demo: the data manager control against a simulated processor";

    struct Callbacks {
        std::function<void(EZARN_DemoCommand)> onCommand;  // a menu item, a button, a key
        std::function<void(ZARN_DemoPick)> onPick;         // a click on a preset value
        std::function<void(LONG)> onSetValue;              // a number typed and sent
        std::function<void()> onClose;                     // the close box
    };

    CZARN_GuiMainWindow(const ZARN_GuiLayoutNeeds& needs, Callbacks callbacks);
    ~CZARN_GuiMainWindow() override;

    // The widgets follow the state; only what changed is drawn again.
    void Show(const ZARN_DemoScreenState& state);

    // The widgets a user acts on, by name, and where they are in the window: for the test mode.
    std::vector<std::pair<std::string, ZARN_GuiRect>> Widgets() const;
    CZARN_GuiValuesTable& PresetTable() const { return *m_pPreset; }
    CZARN_GuiNumberInput& ValueField() const { return *m_pValue; }

    void resize(int x, int y, int w, int h) override;
    int handle(int nEvent) override;

private:
    static void OnCommandWidget(Fl_Widget* pWidget, void* pCommand);
    static void OnMenu(Fl_Widget* pWidget, void* pCommand);
    static void OnStep(Fl_Widget* pWidget, void* pStep);
    static void OnSend(Fl_Widget* pWidget, void*);
    static void OnWindow(Fl_Widget* pWidget, void*);
    void BuildMenu();
    void Command(EZARN_DemoCommand eCommand);
    void SendTyped();
    void Layout();
    void SetMenuValue(int nIndex, bool bOn);

    ZARN_GuiLayoutNeeds m_needs;
    Callbacks m_callbacks;
    Fl_Menu_Bar* m_pMenu = nullptr;
    Fl_Button* m_pReloadPreset = nullptr;
    Fl_Button* m_pReloadSettings = nullptr;
    Fl_Light_Button* m_pReading = nullptr;
    Fl_Box* m_pFaultLabel = nullptr;
    std::vector<Fl_Light_Button*> m_faults;  // none, not responding, no block, short block, slow
    Fl_Box* m_pRun = nullptr;
    Fl_Box* m_pMetersTitle = nullptr;
    CZARN_GuiMetersView* m_pMeters = nullptr;
    Fl_Box* m_pPlugInsTitle = nullptr;
    CZARN_GuiValuesTable* m_pPlugIns = nullptr;
    Fl_Box* m_pSettingsTitle = nullptr;
    CZARN_GuiValuesTable* m_pSettings = nullptr;
    Fl_Box* m_pPresetTitle = nullptr;
    CZARN_GuiValuesTable* m_pPreset = nullptr;
    Fl_Box* m_pPicked = nullptr;
    std::vector<Fl_Button*> m_steps;  // -10, -1, +1, +10
    Fl_Box* m_pValueLabel = nullptr;
    CZARN_GuiNumberInput* m_pValue = nullptr;
    Fl_Button* m_pSend = nullptr;
    Fl_Box* m_pStatisticsTitle = nullptr;
    CZARN_GuiStatisticsTable* m_pStatistics = nullptr;
    Fl_Box* m_pWrites = nullptr;
    Fl_Box* m_pStatus = nullptr;
    Fl_Box* m_pHelp = nullptr;
    zplat::TimePoint m_statisticsShownAt{};
    int m_nReadingItem = -1;
    std::vector<int> m_faultItems;
};
