/*
 * Builds the window's widgets once, places them from the current window size and carries data two
 * ways between them and the owner. Inward, Show writes a state into the widgets. Outward, keys,
 * menu items and buttons go through Command, a typed number through SendTyped, and a table pick or
 * the close box straight to its callback. A press therefore settles nothing here: its effect is
 * seen when the owner next calls Show. Fault and step buttons are tied to their commands, labels,
 * widths and names by list index, so those lists have to keep one order.
 */
#include "host/gui/CZARN_GuiMainWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_Bar.H>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/ZARN_DemoStatisticsCells.h"
#include "host/ZARN_DemoValuesText.h"
#include "host/gui/CZARN_GuiMetersView.h"
#include "host/gui/CZARN_GuiNumberInput.h"
#include "host/gui/CZARN_GuiStatisticsTable.h"
#include "host/gui/CZARN_GuiValuesTable.h"
#include "host/gui/ZARN_GuiKeys.h"

namespace {

using C = EZARN_DemoCommand;

constexpr int kToolHeight = 26;
constexpr int kGap = 6;
constexpr int kTitleFontSize = 13;
constexpr int kTextFontSize = 13;
constexpr std::chrono::milliseconds kStatisticsEvery{200};

// The menus: every command of the main screen under the menu it belongs to, shown with its key.
struct MenuEntry {
    // In an FLTK menu path the slash parts the menu from its item, and the ampersand marks the
    // underlined letter.
    const char* pszPath;
    C eCommand;
    int nFlags;
};
// Entries of one menu stand together and the menus follow in order. FLTK inserts an item at the
// end of its own menu, so an entry added later to an earlier menu would shift the indexes
// BuildMenu has already kept.
const MenuEntry kMenu[] = {
    {"&File/&Quit", C::Quit, 0},
    {"&Preset/&Previous value", C::PickPrevious, 0},
    {"&Preset/&Next value", C::PickNext, FL_MENU_DIVIDER},
    {"&Preset/&Decrease by 1", C::Decrease, 0},
    {"&Preset/&Increase by 1", C::Increase, 0},
    {"&Preset/D&ecrease by 10", C::DecreaseMore, 0},
    {"&Preset/In&crease by 10", C::IncreaseMore, FL_MENU_DIVIDER},
    {"&Preset/&Reload the preset", C::ReloadPreset, 0},
    {"&Reading/Reload the &settings", C::ReloadSettings, FL_MENU_DIVIDER},
    {"&Reading/&Reading (Space suspends or resumes)", C::SuspendResume, FL_MENU_TOGGLE},
    {"P&rocessor/&Not responding", C::FaultNotResponding, FL_MENU_TOGGLE},
    {"P&rocessor/No &block", C::FaultNoBlock, FL_MENU_TOGGLE},
    {"P&rocessor/&Short block", C::FaultShortBlock, FL_MENU_TOGGLE},
    {"P&rocessor/S&low answers", C::FaultSlow, FL_MENU_TOGGLE | FL_MENU_DIVIDER},
    {"P&rocessor/No &fault", C::NoFault, 0},
};

// This list, kFaults and kFaultLabels run in parallel: index 2 is FaultNoBlock, NoBlock and "no
// block (2)". A further fault needs an entry in each, and in kFaultWidths and kFaultNames too,
// since the loops over the buttons index those without a check.
constexpr C kFaultCommands[] = {C::NoFault, C::FaultNotResponding, C::FaultNoBlock, C::FaultShortBlock,
                                C::FaultSlow};
constexpr EZARN_DemoFault kFaults[] = {EZARN_DemoFault::None, EZARN_DemoFault::NotResponding,
                                       EZARN_DemoFault::NoBlock, EZARN_DemoFault::ShortBlock,
                                       EZARN_DemoFault::Slow};
constexpr const char* kFaultLabels[] = {"none (0)", "not responding (1)", "no block (2)", "short block (3)",
                                        "slow (4)"};
constexpr const char* kStepLabels[] = {"-10  [", "-1  Left", "+1  Right", "+10  ]"};

// Carries the command's number in FLTK's user data pointer. The pointer is never dereferenced, so
// there is nothing to allocate or free; CommandOf turns it back.
void* CommandData(C eCommand) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(eCommand));
}
C CommandOf(void* pData) {
    return static_cast<C>(reinterpret_cast<std::intptr_t>(pData));
}

// The first key of the command in the one table.
int ShortcutOf(C eCommand) {
    for (const ZARN_DemoCommandBinding& binding : ZARN_DemoCommandBindings())
        if (binding.eCommand == eCommand) return ZARN_GuiShortcutOf(binding.key);
    // Zero is FLTK's value for no shortcut, so a command without a key still gets its menu item.
    return 0;
}

// Leaves an unchanged label alone, so repeated Show calls cause no redraw for it. The widget keeps
// its own copy of the text, which lets callers pass temporaries.
void SetText(Fl_Widget* pWidget, const std::string& text) {
    const char* pszNow = pWidget->label();
    if (pszNow != nullptr && text == pszNow) return;
    pWidget->copy_label(text.c_str());
    pWidget->redraw();
}

// The new box joins FLTK's current group, so this helper and ToolButton have to be called before
// the constructor's end(). The 10 by 10 size is a placeholder until Layout runs.
Fl_Box* TextBox(int nSize, Fl_Font eFont = FL_HELVETICA) {
    auto* pBox = new Fl_Box(0, 0, 10, 10);
    pBox->box(FL_FLAT_BOX);
    pBox->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    pBox->labelsize(nSize);
    pBox->labelfont(eFont);
    return pBox;
}

template <typename TButton>
TButton* ToolButton(const char* pszLabel) {
    auto* pButton = new TButton(0, 0, 10, 10);
    pButton->copy_label(pszLabel);
    pButton->labelsize(kTextFontSize);
    // The keys stay commands: no button takes the keyboard's focus (Space would press it).
    pButton->clear_visible_focus();
    return pButton;
}

void Place(Fl_Widget* pWidget, const ZARN_GuiRect& r) {
    pWidget->resize(r.x, r.y, r.w, r.h);
}

ZARN_GuiRect RectOf(const Fl_Widget* pWidget) {
    return {pWidget->x(), pWidget->y(), pWidget->w(), pWidget->h()};
}

}  // namespace

CZARN_GuiMainWindow::CZARN_GuiMainWindow(const ZARN_GuiLayoutNeeds& needs, Callbacks callbacks)
    : Fl_Double_Window(kZARN_GuiMinWidth, kZARN_GuiMinHeight, kTitle),
      m_needs(needs),
      m_callbacks(std::move(callbacks)) {
    int w = 0;
    int h = 0;
    ZARN_GuiPreferredSize(needs, w, h);
    // Calls this class's resize while the children are still null, so nothing is placed yet; the
    // constructor runs Layout itself at its end.
    size(w, h);
    size_range(kZARN_GuiMinWidth, kZARN_GuiMinHeight);
    callback(&CZARN_GuiMainWindow::OnWindow);

    m_pMenu = new Fl_Menu_Bar(0, 0, 10, 10);
    m_pMenu->textsize(kTextFontSize);
    BuildMenu();

    m_pReloadPreset = ToolButton<Fl_Button>("Reload preset  p");
    m_pReloadPreset->callback(&CZARN_GuiMainWindow::OnCommandWidget, CommandData(C::ReloadPreset));
    m_pReloadSettings = ToolButton<Fl_Button>("Reload settings  s");
    m_pReloadSettings->callback(&CZARN_GuiMainWindow::OnCommandWidget, CommandData(C::ReloadSettings));
    m_pReading = ToolButton<Fl_Light_Button>("Reading  Space");
    m_pReading->callback(&CZARN_GuiMainWindow::OnCommandWidget, CommandData(C::SuspendResume));
    m_pFaultLabel = TextBox(kTextFontSize);
    m_pFaultLabel->copy_label("Fault:");
    m_pFaultLabel->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
    for (std::size_t n = 0; n < std::size(kFaultLabels); ++n) {
        auto* pFault = ToolButton<Fl_Light_Button>(kFaultLabels[n]);
        // A lit "none" button is green, a lit fault is red.
        pFault->selection_color(n == 0 ? FL_GREEN : FL_RED);
        pFault->callback(&CZARN_GuiMainWindow::OnCommandWidget, CommandData(kFaultCommands[n]));
        m_faults.push_back(pFault);
    }
    m_pRun = TextBox(kTextFontSize, FL_HELVETICA_BOLD);
    m_pRun->box(FL_UP_BOX);  // as the menu bar beside it
    m_pRun->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);

    m_pMetersTitle = TextBox(kTitleFontSize, FL_HELVETICA_BOLD);
    m_pMetersTitle->copy_label("Meters (VUMeters: level / peak)");
    m_pMeters = new CZARN_GuiMetersView(0, 0, 10, 10);
    m_pPlugInsTitle = TextBox(kTitleFontSize, FL_HELVETICA_BOLD);
    m_pPlugInsTitle->copy_label("Plug-ins (PlugIns, every 20th read)");
    m_pPlugIns = new CZARN_GuiValuesTable(0, 0, 10, 10, EZARN_GuiValuesColumns::OneColumn);
    m_pSettingsTitle = TextBox(kTitleFontSize, FL_HELVETICA_BOLD);
    m_pSettingsTitle->copy_label("Settings (s reloads)");
    m_pSettings = new CZARN_GuiValuesTable(0, 0, 10, 10, EZARN_GuiValuesColumns::OneColumn);
    m_pPresetTitle = TextBox(kTitleFontSize, FL_HELVETICA_BOLD);
    m_pPresetTitle->copy_label("Preset (p reloads; click a value or Up/Down to pick it)");
    m_pPreset = new CZARN_GuiValuesTable(0, 0, 10, 10, EZARN_GuiValuesColumns::PerPosition);
    // The table is a child of this window and goes with it, so the captured pointer stays valid as
    // long as the table can call back.
    m_pPreset->SetOnPick([this](ZARN_DemoPick pick) {
        if (m_callbacks.onPick) m_callbacks.onPick(pick);
    });

    m_pPicked = TextBox(kTextFontSize);
    for (std::size_t n = 0; n < std::size(kStepLabels); ++n) {
        auto* pStep = ToolButton<Fl_Button>(kStepLabels[n]);
        pStep->callback(&CZARN_GuiMainWindow::OnStep, reinterpret_cast<void*>(static_cast<std::intptr_t>(n)));
        m_steps.push_back(pStep);
    }
    m_pValueLabel = TextBox(kTextFontSize);
    m_pValueLabel->copy_label("Value:");
    m_pValueLabel->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
    m_pValue = new CZARN_GuiNumberInput(0, 0, 10, 10);
    m_pValue->textsize(kTextFontSize);
    // Three characters at most can be typed, so the number cannot overflow in SendTyped.
    m_pValue->maximum_size(3);
    m_pValue->SetOnEnter([this] { SendTyped(); });
    m_pSend = ToolButton<Fl_Button>("Send");
    m_pSend->callback(&CZARN_GuiMainWindow::OnSend);

    m_pStatisticsTitle = TextBox(kTitleFontSize, FL_HELVETICA_BOLD);
    m_pStatisticsTitle->copy_label("Reads per group (what \"GetData\" saw; late: above 75 ms)");
    m_pStatistics = new CZARN_GuiStatisticsTable(0, 0, 10, 10);
    m_pWrites = TextBox(kTextFontSize);
    m_pStatus = TextBox(kTextFontSize);
    m_pStatus->box(FL_THIN_DOWN_BOX);
    // Has to stay the last child made: resize takes a non-null m_pHelp as the sign that Layout can
    // use all the others.
    m_pHelp = TextBox(11);
    m_pHelp->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    m_pHelp->labelcolor(fl_rgb_color(90, 90, 90));
    m_pHelp->copy_label(("Keys: " + ZARN_DemoHelpLine()).c_str());
    // Closes the group; without it, widgets made later elsewhere would become children of this
    // window.
    end();
    resizable(this);
    Layout();
}

// No child is deleted by hand: the widgets belong to the FLTK group, whose destructor deletes
// them.
CZARN_GuiMainWindow::~CZARN_GuiMainWindow() = default;

void CZARN_GuiMainWindow::BuildMenu() {
    for (const MenuEntry& entry : kMenu) {
        const int nIndex =
            m_pMenu->add(entry.pszPath, ShortcutOf(entry.eCommand), &CZARN_GuiMainWindow::OnMenu,
                         CommandData(entry.eCommand), entry.nFlags);
        if (entry.eCommand == C::SuspendResume) m_nReadingItem = nIndex;
        // NoFault has no check mark, so its index is not kept. The list is therefore one shorter
        // than m_faults: m_faultItems[0] belongs to kFaults[1], NotResponding.
        if (ZARN_DemoIsFaultCommand(entry.eCommand) && entry.eCommand != C::NoFault)
            m_faultItems.push_back(nIndex);
    }
}

// Changes the check mark bit alone, so an item's toggle and divider flags survive. A negative
// index means the item was never added and is passed over.
void CZARN_GuiMainWindow::SetMenuValue(int nIndex, bool bOn) {
    if (nIndex < 0) return;
    const int nFlags = m_pMenu->mode(nIndex);
    const int nWanted = bOn ? (nFlags | FL_MENU_VALUE) : (nFlags & ~FL_MENU_VALUE);
    if (nWanted != nFlags) m_pMenu->mode(nIndex, nWanted);
}

void CZARN_GuiMainWindow::Show(const ZARN_DemoScreenState& state) {
    m_pMeters->SetMeters(state.meters);
    m_pPlugIns->SetValues(state.plugIns);
    m_pSettings->SetValues(state.settings);
    m_pPreset->SetValues(state.preset, state.presetPick);

    std::string picked = "Picked: -";
    // Without a pick, or with a variable index past the preset's end, the line stays "Picked: -".
    // A position past the variable's values still shows the name, with "-" for the number.
    if (state.presetPick && state.presetPick->nVariable < state.preset.size()) {
        const ZARN_DemoLinkedValues& variable = state.preset[state.presetPick->nVariable];
        const std::size_t nAt = static_cast<std::size_t>(state.presetPick->nPosition);
        picked = "Picked: " + variable.strName + " value " + std::to_string(nAt) + " = " +
                 (nAt < variable.values.size() ? std::to_string(variable.values[nAt]) : std::string("-"));
    }
    SetText(m_pPicked, picked);

    // The statistics five times a second, their times would change at every frame; a group that
    // fails or comes back shows at once.
    std::vector<CZARN_GuiStatisticsTable::Row> rows;
    for (const ZARN_DemoGroupStatistics& group : state.groups) {
        if (!ZARN_DemoGroupIsShown(group)) continue;
        rows.push_back({ZARN_DemoStatisticsCellsOf(group, state.now), ZARN_DemoGroupIsFailing(group)});
    }
    const std::vector<CZARN_GuiStatisticsTable::Row>& shown = m_pStatistics->Rows();
    // A group that appears or goes away changes the row count, which also counts as a change. The
    // loop stops at the first difference and runs only when both lists have the same length, so
    // both indexes are valid.
    bool bFailingChanged = rows.size() != shown.size();
    for (std::size_t n = 0; !bFailingChanged && n < rows.size(); ++n)
        bFailingChanged = rows[n].bFailing != shown[n].bFailing;
    // With Show called every 50 ms and no failing flag changing, about every fourth call passes
    // the 200 ms test.
    if (bFailingChanged || state.now - m_statisticsShownAt >= kStatisticsEvery) {
        m_pStatistics->SetRows(rows);
        m_statisticsShownAt = state.now;
    }
    SetText(m_pWrites, ZARN_DemoWritesText(state.nWrites, state.nLostWrites));
    SetText(m_pStatus, " " + state.strStatus);

    const bool bAlarm = ZARN_DemoRunIsAlarm(state);
    const Fl_Color eRunColour = bAlarm ? fl_rgb_color(200, 30, 30) : FL_FOREGROUND_COLOR;
    // Setting a label colour does not redraw in FLTK, and SetText redraws only for new text, so a
    // change of colour alone needs its own redraw.
    if (m_pRun->labelcolor() != eRunColour) {
        m_pRun->labelcolor(eRunColour);
        m_pRun->redraw();
    }
    SetText(m_pRun, ZARN_DemoRunText(state) + " ");

    if (m_pReading->value() != (state.bReading ? 1 : 0)) m_pReading->value(state.bReading ? 1 : 0);
    SetMenuValue(m_nReadingItem, state.bReading);
    // At most one button is lit, the one whose fault equals the state's. For ShortBlock, n is 3:
    // m_faults[3] lights up and m_faultItems[2] gets the check mark.
    for (std::size_t n = 0; n < m_faults.size(); ++n) {
        const bool bOn = kFaults[n] == state.eFault;
        if (m_faults[n]->value() != (bOn ? 1 : 0)) m_faults[n]->value(bOn ? 1 : 0);
        if (n > 0) SetMenuValue(m_faultItems[n - 1], bOn);
    }
}

// The rectangles are read from the widgets at the time of the call, so a list kept across a resize
// is out of date.
std::vector<std::pair<std::string, ZARN_GuiRect>> CZARN_GuiMainWindow::Widgets() const {
    std::vector<std::pair<std::string, ZARN_GuiRect>> widgets = {
        {"menu", RectOf(m_pMenu)},
        {"reload-preset", RectOf(m_pReloadPreset)},
        {"reload-settings", RectOf(m_pReloadSettings)},
        {"reading", RectOf(m_pReading)},
        {"meters", RectOf(m_pMeters)},
        {"plug-ins", RectOf(m_pPlugIns)},
        {"settings", RectOf(m_pSettings)},
        {"preset", RectOf(m_pPreset)},
        {"value", RectOf(m_pValue)},
        {"send", RectOf(m_pSend)},
        {"statistics", RectOf(m_pStatistics)},
    };
    constexpr const char* kFaultNames[] = {"fault-none", "fault-not-responding", "fault-no-block",
                                           "fault-short-block", "fault-slow"};
    for (std::size_t n = 0; n < m_faults.size(); ++n)
        widgets.emplace_back(kFaultNames[n], RectOf(m_faults[n]));
    constexpr const char* kStepNames[] = {"step-down-10", "step-down-1", "step-up-1", "step-up-10"};
    for (std::size_t n = 0; n < m_steps.size(); ++n) widgets.emplace_back(kStepNames[n], RectOf(m_steps[n]));
    return widgets;
}

void CZARN_GuiMainWindow::resize(int x, int y, int w, int h) {
    // The children are placed by the layout, not scaled by FLTK: only this window's own size is
    // set by its base, then every child goes where the layout says.
    Fl_Widget::resize(x, y, w, h);
    if (m_pHelp == nullptr) return;  // the constructor sizes it before its children are there
    Layout();
    redraw();
}

void CZARN_GuiMainWindow::Layout() {
    const ZARN_GuiLayout layout = ZARN_GuiLayoutFor(w(), h(), m_needs);
    // The run line on the right of the menu bar, which needs little of its width.
    const int nRunWidth = std::min(420, layout.menu.w / 2);
    m_pMenu->resize(layout.menu.x, layout.menu.y, layout.menu.w - nRunWidth, layout.menu.h);
    m_pRun->resize(layout.menu.Right() - nRunWidth, layout.menu.y, nRunWidth, layout.menu.h);

    // The tool bar, left to right; the run line takes what is left on the right.
    const int nY = layout.tools.y + (layout.tools.h - kToolHeight) / 2;
    // The widths below are fixed and do not shrink with the window. With the gaps added, the fault
    // buttons begin at 446 and the last one ends at 986.
    int nX = 8;
    const auto next = [&](Fl_Widget* pWidget, int nWidth) {
        pWidget->resize(nX, nY, nWidth, kToolHeight);
        nX += nWidth + kGap;
    };
    next(m_pReloadPreset, 120);
    next(m_pReloadSettings, 130);
    next(m_pReading, 120);
    next(m_pFaultLabel, 44);
    constexpr int kFaultWidths[] = {80, 140, 104, 116, 76};
    for (std::size_t n = 0; n < m_faults.size(); ++n) next(m_faults[n], kFaultWidths[n]);

    Place(m_pMetersTitle, layout.metersTitle);
    Place(m_pMeters, layout.meters);
    Place(m_pPlugInsTitle, layout.plugInsTitle);
    Place(m_pPlugIns, layout.plugIns);
    Place(m_pSettingsTitle, layout.settingsTitle);
    Place(m_pSettings, layout.settings);
    Place(m_pPresetTitle, layout.presetTitle);
    Place(m_pPreset, layout.preset);

    // The editor: the picked value on its first line, the steps and the number on its second.
    const ZARN_GuiRect& e = layout.editor;
    m_pPicked->resize(e.x, e.y + 4, e.w, 24);
    // Four steps of 74 and their gaps take 320 pixels, so from the editor's left edge the label
    // begins at 320, the number field at 374 and the Send button at 432, ending at 488.
    int nEditorX = e.x;
    const int nEditorY = e.y + 34;
    for (Fl_Button* pStep : m_steps) {
        pStep->resize(nEditorX, nEditorY, 74, kToolHeight);
        nEditorX += 74 + kGap;
    }
    m_pValueLabel->resize(nEditorX, nEditorY, 48, kToolHeight);
    m_pValue->resize(nEditorX + 48 + kGap, nEditorY, 52, kToolHeight);
    m_pSend->resize(nEditorX + 48 + kGap + 52 + kGap, nEditorY, 56, kToolHeight);

    Place(m_pStatisticsTitle, layout.statisticsTitle);
    Place(m_pStatistics, layout.statistics);
    Place(m_pWrites, layout.writes);
    Place(m_pStatus, layout.status);
    Place(m_pHelp, layout.help);
}

int CZARN_GuiMainWindow::handle(int nEvent) {
    // A key no widget took (the number field keeps its own) is a command of the one table. The
    // viewer's keys of the terminal are none here: the viewer is a window of its own.
    if (nEvent == FL_KEYBOARD || nEvent == FL_SHORTCUT) {
        if (const auto key = ZARN_GuiCommandKeyOf(Fl::event_key(), Fl::event_text(), Fl::event_state())) {
            if (const auto eCommand = ZARN_DemoCommandOf(*key, false)) {
                // Returning 1 takes the key here, before the base class passes it on to the
                // children, so the menu item with the same shortcut does not send the command a
                // second time.
                Command(*eCommand);
                return 1;
            }
        }
    }
    return Fl_Double_Window::handle(nEvent);
}

// Calling an empty std::function throws, so a callback that was not given is skipped.
void CZARN_GuiMainWindow::Command(EZARN_DemoCommand eCommand) {
    if (m_callbacks.onCommand) m_callbacks.onCommand(eCommand);
}

void CZARN_GuiMainWindow::SendTyped() {
    const char* pszText = m_pValue->value();
    // An empty field sends nothing; strtol would read it as 0 and a value nobody typed would go
    // out.
    if (pszText == nullptr || pszText[0] == '\0' || !m_callbacks.onSetValue) return;
    m_callbacks.onSetValue(static_cast<LONG>(std::strtol(pszText, nullptr, 10)));
}

void CZARN_GuiMainWindow::OnCommandWidget(Fl_Widget* pWidget, void* pCommand) {
    // A light button shows the state the commands give, not its own toggle.
    if (auto* pLight = dynamic_cast<Fl_Light_Button*>(pWidget)) pLight->value(pLight->value() ? 0 : 1);
    static_cast<CZARN_GuiMainWindow*>(pWidget->window())->Command(CommandOf(pCommand));
}

// FLTK toggles a check item itself when it is picked; the next Show sets the mark from the state
// again.
void CZARN_GuiMainWindow::OnMenu(Fl_Widget* pWidget, void* pCommand) {
    static_cast<CZARN_GuiMainWindow*>(pWidget->window())->Command(CommandOf(pCommand));
}

void CZARN_GuiMainWindow::OnStep(Fl_Widget* pWidget, void* pStep) {
    // In the order of kStepLabels, as the user data is the button's index there: 0 is "-10" and
    // DecreaseMore, 3 is "+10" and IncreaseMore.
    constexpr C kStepCommands[] = {C::DecreaseMore, C::Decrease, C::Increase, C::IncreaseMore};
    const auto nStep = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(pStep));
    static_cast<CZARN_GuiMainWindow*>(pWidget->window())->Command(kStepCommands[nStep]);
}

void CZARN_GuiMainWindow::OnSend(Fl_Widget* pWidget, void*) {
    static_cast<CZARN_GuiMainWindow*>(pWidget->window())->SendTyped();
}

// Replaces FLTK's default window callback, which would hide the window. Here it stays up until the
// owner takes it down.
void CZARN_GuiMainWindow::OnWindow(Fl_Widget* pWidget, void*) {
    // Esc is no way out of a main window; the close box is.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    auto* pWindow = static_cast<CZARN_GuiMainWindow*>(pWidget);
    if (pWindow->m_callbacks.onClose) pWindow->m_callbacks.onClose();
}
