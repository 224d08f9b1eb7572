/*
 * Turns the demo's commands into calls on the hosted control and its processor, and answers with a
 * status text; an empty text means nothing was done. Stepping, picking and changing a preset value
 * start from a fresh snapshot that State() builds out of the host's linked controls. What is kept
 * between calls is the pick, a variable index plus a value position, and whether reading is on.
 * The index counts only controls of the group "Preset", in the host's order, so State() and
 * SendPreset() must filter and order them alike.
 */
#include "host/CZARN_DemoCommands.h"

#include <algorithm>
#include <vector>

#include "host/ZARN_DemoMeterScale.h"
#include "platform/com/ErrorText.h"
#include "platform/loop/Clock.h"

std::string CZARN_DemoCommands::Run(EZARN_DemoCommand eCommand) {
    CZARN_DemoControl& control = m_host.Control();
    switch (eCommand) {
        case EZARN_DemoCommand::PickPrevious:
            return MovePick(-1);
        case EZARN_DemoCommand::PickNext:
            return MovePick(1);
        case EZARN_DemoCommand::Decrease:
            return ChangePreset(-1);
        case EZARN_DemoCommand::Increase:
            return ChangePreset(1);
        case EZARN_DemoCommand::DecreaseMore:
            return ChangePreset(-10);
        case EZARN_DemoCommand::IncreaseMore:
            return ChangePreset(10);
        case EZARN_DemoCommand::ReloadPreset:
            control.ReloadPreset();
            return "Preset read again (UM_RELOAD_PRESET).";
        case EZARN_DemoCommand::ReloadSettings:
            control.ReloadSettings();
            return "Settings read again (UM_RELOAD_SETTINGS).";
        case EZARN_DemoCommand::SuspendResume:
            // This flag is the only record used here of whether reading is on: it chooses between
            // suspend and resume, and State() reports it. A suspend or resume made elsewhere would
            // leave it out of step.
            m_bReading = !m_bReading;
            if (!m_bReading) {
                control.SuspendRead();
                return "Reading suspended (SuspendRead): the meters stand still. Space resumes.";
            }
            control.ResumeRead();
            return "Reading resumed (ResumeRead).";
        case EZARN_DemoCommand::FaultNotResponding:
            return SwitchFault(EZARN_DemoFault::NotResponding);
        case EZARN_DemoCommand::FaultNoBlock:
            return SwitchFault(EZARN_DemoFault::NoBlock);
        case EZARN_DemoCommand::FaultShortBlock:
            return SwitchFault(EZARN_DemoFault::ShortBlock);
        case EZARN_DemoCommand::FaultSlow:
            return SwitchFault(EZARN_DemoFault::Slow);
        case EZARN_DemoCommand::NoFault:
            return SwitchFault(EZARN_DemoFault::None);
        default:
            return {};
    }
}

// Flattens the preset variables into one list of (variable, position) pairs, so a step past a
// variable's last value lands on the first value of the next one.
std::string CZARN_DemoCommands::MovePick(int nStep) {
    const ZARN_DemoScreenState state = State();
    if (state.preset.empty()) return {};
    std::vector<ZARN_DemoPick> picks;
    for (std::size_t i = 0; i < state.preset.size(); ++i) {
        // A variable without values still gets position 0, so it can be picked and given a first
        // value.
        const int nValues = std::max<int>(static_cast<int>(state.preset[i].values.size()), 1);
        for (int p = 0; p < nValues; ++p) picks.push_back({i, p});
    }
    // A pick that is no longer in the list counts as the first entry, and the step is taken from
    // there.
    const auto it = std::find(picks.begin(), picks.end(), m_pick);
    const int nAt = it == picks.end() ? 0 : static_cast<int>(it - picks.begin());
    const int nCount = static_cast<int>(picks.size());
    // Wraps at both ends. Adding nCount keeps the left operand of the last % from being negative:
    // with 5 picks, from 0 by -1, (0 - 1 + 5) % 5 = 4.
    return Pick(picks[static_cast<std::size_t>((nAt + nStep % nCount + nCount) % nCount)]);
}

// A pick outside the present variables or positions is refused and the old one stays. The limits
// match those of MovePick(), including position 0 of a variable without values.
std::string CZARN_DemoCommands::Pick(ZARN_DemoPick pick) {
    const ZARN_DemoScreenState state = State();
    if (pick.nVariable >= state.preset.size() || pick.nPosition < 0) return {};
    const int nValues = std::max<int>(static_cast<int>(state.preset[pick.nVariable].values.size()), 1);
    if (pick.nPosition >= nValues) return {};
    m_pick = pick;
    return "Picked " + state.preset[m_pick.nVariable].strName + " value " + std::to_string(m_pick.nPosition) +
           ": Left/Right change it.";
}

// Works from the value the linked control holds now, with 0 for a position it has no value for.
// The sum may leave the range, since SendPreset() clamps it: 3 with a step of -10 gives -7, sent
// as 0.
std::string CZARN_DemoCommands::ChangePreset(int nDelta) {
    const ZARN_DemoScreenState state = State();
    if (m_pick.nVariable >= state.preset.size()) return {};
    const std::vector<LONG>& values = state.preset[m_pick.nVariable].values;
    const LONG lNow = m_pick.nPosition < static_cast<int>(values.size())
                          ? values[static_cast<std::size_t>(m_pick.nPosition)]
                          : 0;
    return SendPreset(lNow + nDelta);
}

std::string CZARN_DemoCommands::SetPreset(LONG lValue) {
    return SendPreset(lValue);
}

std::string CZARN_DemoCommands::SendPreset(LONG lValue) {
    std::vector<const CZARN_DemoLinkedControl*> preset;
    for (const CZARN_DemoLinkedControl& linked : m_host.LinkedControls())
        if (linked.Group() == "Preset") preset.push_back(&linked);
    if (m_pick.nVariable >= preset.size()) return {};
    const CZARN_DemoLinkedControl& linked = *preset[m_pick.nVariable];
    const LONG lNew = std::clamp<LONG>(lValue, 0, kZARN_DemoFullScale);
    // Both counters are read before the first call on the control, so the comparisons below also
    // notice a write that SetSingleValue itself causes.
    const long nWrites = m_host.Statistics().Writes();
    const long nLost = m_host.Statistics().LostWrites();
    CZARN_DemoControl& control = m_host.Control();
    const std::string strName = linked.Variable();
    const HRESULT hr =
        control.SetSingleValue(linked.ControlName(), strName, lNew, static_cast<SHORT>(m_pick.nPosition));
    // On failure the update message is not sent, so the processor is not asked to take a value the
    // control refused.
    if (FAILED(hr)) {
        std::string status = "SetSingleValue " + strName + " failed: " + zplat::DescribeHResult(hr);
        if (!control.LastCallError().empty()) status += "; " + control.LastCallError();
        return status;
    }
    control.UpdateDataSendToHardware(linked.ControlName(), strName);
    std::string status = strName + "[" + std::to_string(m_pick.nPosition) + "] = " + std::to_string(lNew) +
                         ": SetSingleValue, then UM_UPDATEDATASEND2HARD";
    // Loss is tested first, so it is what gets reported if both counters grew. If neither did, the
    // status claims neither outcome.
    if (m_host.Statistics().LostWrites() > nLost) {
        status += ": lost, the processor does not answer (p reloads what it holds).";
    } else if (m_host.Statistics().Writes() > nWrites) {
        status += ": written to the processor (\"SetData\").";
    }
    return status;
}

// Choosing the active fault again switches it off; choosing another replaces it, so one fault is
// set at a time.
std::string CZARN_DemoCommands::SwitchFault(EZARN_DemoFault eFault) {
    CZARN_DemoProcessor& processor = m_host.Processor();
    const EZARN_DemoFault eNew = processor.Fault() == eFault ? EZARN_DemoFault::None : eFault;
    processor.SetFault(eNew);
    if (eNew == EZARN_DemoFault::None) return std::string("No fault: ") + FaultMeaning(eNew) + ".";
    return std::string("Fault ") + ZARN_DemoFaultName(eNew) + ": " + FaultMeaning(eNew) + ".";
}

const char* CZARN_DemoCommands::FaultMeaning(EZARN_DemoFault eFault) {
    switch (eFault) {
        case EZARN_DemoFault::NotResponding:
            return "\"GetData\" answers error 54: the control asks the processor question";
        case EZARN_DemoFault::NoBlock:
            return "\"GetData\" gives no block: the control stops polling and starts it again";
        case EZARN_DemoFault::ShortBlock:
            return "\"GetData\" gives half the bytes: the control keeps the values as they were";
        case EZARN_DemoFault::Slow:
            return "every call blocks first: the loop waits as on a slow link";
        case EZARN_DemoFault::None:
            break;
    }
    return "the processor answers every call";
}

// Sorts copies of the linked values by group name; a control of another group is left out.
ZARN_DemoScreenState CZARN_DemoCommands::State() const {
    ZARN_DemoScreenState state;
    for (const CZARN_DemoLinkedControl& linked : m_host.LinkedControls()) {
        ZARN_DemoLinkedValues variable{linked.Variable(), linked.Values()};
        if (linked.Group() == "VUMeters")
            state.meters.push_back(std::move(variable));
        else if (linked.Group() == "PlugIns")
            state.plugIns.push_back(std::move(variable));
        else if (linked.Group() == "Preset")
            state.preset.push_back(std::move(variable));
        else if (linked.Group() == "Settings")
            state.settings.push_back(std::move(variable));
    }
    // Copied only while its variable exists; otherwise presetPick keeps its initial value. The
    // position is not checked here.
    if (m_pick.nVariable < state.preset.size()) state.presetPick = m_pick;
    const CZARN_DemoReadStatistics& statistics = m_host.Statistics();
    state.groups = statistics.Groups();
    state.nWrites = statistics.Writes();
    state.nLostWrites = statistics.LostWrites();
    state.now = zplat::CurrentClock().Now();
    state.elapsed = state.now - m_host.StartTime();
    state.eFault = m_host.Processor().Fault();
    state.nSlowMs = static_cast<int>(m_host.Processor().SlowAnswer().count());
    state.bReading = m_bReading;
    state.bDebug = m_host.Options().bDebug;
    return state;
}
