#include "host/terminal/ZARN_TerminalCommands.h"

namespace {

using K = EZARN_TerminalKey;
using C = EZARN_TerminalCommand;

struct Binding {
    ZARN_TerminalKey key;
    C eCommand;
    bool bViewer;
};

constexpr ZARN_TerminalKey Ch(char c) {
    return ZARN_TerminalKey{K::Char, c};
}
constexpr ZARN_TerminalKey Sp(K eKey) {
    return ZARN_TerminalKey{eKey, 0};
}

const Binding kBindings[] = {
    {Ch('q'), C::Quit, false},
    {Sp(K::Up), C::PickPrevious, false},
    {Sp(K::Down), C::PickNext, false},
    {Sp(K::Left), C::Decrease, false},
    {Ch('-'), C::Decrease, false},
    {Sp(K::Right), C::Increase, false},
    {Ch('+'), C::Increase, false},
    {Ch('='), C::Increase, false},
    {Ch('['), C::DecreaseMore, false},
    {Ch(']'), C::IncreaseMore, false},
    {Ch('p'), C::ReloadPreset, false},
    {Ch('s'), C::ReloadSettings, false},
    {Ch(' '), C::SuspendResume, false},
    {Ch('1'), C::FaultNotResponding, false},
    {Ch('2'), C::FaultNoBlock, false},
    {Ch('3'), C::FaultShortBlock, false},
    {Ch('4'), C::FaultSlow, false},
    {Ch('0'), C::NoFault, false},
    {Ch('v'), C::ViewerForward, true},
    {Ch('g'), C::ViewerNextGroup, true},
    {Ch('G'), C::ViewerPreviousGroup, true},
    {Ch('f'), C::ViewerNextFormat, true},
    {Ch('j'), C::ViewerRowDown, true},
    {Ch('k'), C::ViewerRowUp, true},
    {Ch('c'), C::ViewerRightClick, true},
};

}  // namespace

std::optional<EZARN_TerminalCommand> ZARN_TerminalCommandOf(const ZARN_TerminalKey& key, bool bDebug) {
    for (const Binding& binding : kBindings) {
        if (binding.key == key && (bDebug || !binding.bViewer)) return binding.eCommand;
    }
    return std::nullopt;
}

bool ZARN_TerminalIsFaultCommand(EZARN_TerminalCommand eCommand) {
    switch (eCommand) {
        case C::FaultNotResponding:
        case C::FaultNoBlock:
        case C::FaultShortBlock:
        case C::FaultSlow:
        case C::NoFault:
            return true;
        default:
            return false;
    }
}

bool ZARN_TerminalIsViewerCommand(EZARN_TerminalCommand eCommand) {
    for (const Binding& binding : kBindings) {
        if (binding.eCommand == eCommand) return binding.bViewer;
    }
    return false;
}

std::string ZARN_TerminalHelpLine() {
    return "q quit  Up/Down pick a preset value  Left/Right or -/+ change it by 1, [ ] by 10  p reload "
           "preset  "
           "s reload settings  Space suspend/resume reading  faults on/off: 1 not responding  2 no block  "
           "3 short block  4 slow  0 none";
}

std::string ZARN_TerminalViewerHelpLine() {
    return "viewer: v over the screen and back  g/G next/previous group  f next format  j/k move down/up the "
           "rows  c right-click the row (its dialog: Tab moves, type into fields, Enter OK, Esc Cancel, "
           "PgUp/PgDn/Home/End scroll)";
}
