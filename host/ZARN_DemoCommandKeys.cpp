/*
 * Turns a key press into a command by searching one constant table, which also answers whether a
 * command belongs to the viewer and is handed out whole to callers that build their own shortcuts.
 * Nothing here keeps state, so the functions can be called in any order. The help line is a
 * literal of its own: a key changed in the table has to be changed there too.
 */
#include "host/ZARN_DemoCommandKeys.h"

namespace {

using K = EZARN_DemoKey;
using C = EZARN_DemoCommand;

constexpr ZARN_DemoCommandKey Ch(char c) {
    return ZARN_DemoCommandKey{K::Char, c};
}
// The character stays 0 because keys compare by both fields; an arrow looked up with any other ch
// finds no binding.
constexpr ZARN_DemoCommandKey Arrow(K eKey) {
    return ZARN_DemoCommandKey{eKey, 0};
}

// Order matters: the first row that fits a key wins, and the first row of a command decides its
// viewer flag. Letters are case-sensitive, so g and G are two commands.
constexpr ZARN_DemoCommandBinding kBindings[] = {
    {Ch('q'), C::Quit, false},
    {Arrow(K::Up), C::PickPrevious, false},
    {Arrow(K::Down), C::PickNext, false},
    {Arrow(K::Left), C::Decrease, false},
    {Ch('-'), C::Decrease, false},
    {Arrow(K::Right), C::Increase, false},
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

// The span refers to the static table, so it stays valid for the whole run.
std::span<const ZARN_DemoCommandBinding> ZARN_DemoCommandBindings() {
    return kBindings;
}

// Viewer rows are passed over outside debug mode: 'v' gives ViewerForward with bDebug set and
// nothing without it.
std::optional<EZARN_DemoCommand> ZARN_DemoCommandOf(const ZARN_DemoCommandKey& key, bool bDebug) {
    for (const ZARN_DemoCommandBinding& binding : kBindings) {
        if (binding.key == key && (bDebug || !binding.bViewer)) return binding.eCommand;
    }
    return std::nullopt;
}

bool ZARN_DemoIsFaultCommand(EZARN_DemoCommand eCommand) {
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

// Every row of one command must carry the same flag, as the search stops at the first. A command
// with no row counts as not the viewer's.
bool ZARN_DemoIsViewerCommand(EZARN_DemoCommand eCommand) {
    for (const ZARN_DemoCommandBinding& binding : kBindings) {
        if (binding.eCommand == eCommand) return binding.bViewer;
    }
    return false;
}

std::string ZARN_DemoHelpLine() {
    return "q quit  Up/Down pick a preset value  Left/Right or -/+ change it by 1, [ ] by 10  p reload "
           "preset  "
           "s reload settings  Space suspend/resume reading  faults on/off: 1 not responding  2 no block  "
           "3 short block  4 slow  0 none";
}
