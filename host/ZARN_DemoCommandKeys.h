// The demo host's commands and their keys, in one table for every front end: the terminal looks a
// key up there, the window front end makes its menus' shortcuts from it, and the help is written
// from it, so they always agree.
#pragma once

#include <optional>
#include <span>
#include <string>

enum class EZARN_DemoCommand {
    Quit,
    PickPrevious,  // the preset value before the picked one
    PickNext,
    Decrease,  // the picked preset value, by 1, sent to the processor
    Increase,
    DecreaseMore,  // by 10
    IncreaseMore,
    ReloadPreset,
    ReloadSettings,
    SuspendResume,
    FaultNotResponding,  // each switches its fault on, or off when it is on
    FaultNoBlock,
    FaultShortBlock,
    FaultSlow,
    NoFault,
    // Debug mode, on the variable viewer drawn in the terminal; a window front end leaves the
    // viewer to its own window.
    ViewerForward,  // the viewer over the screen, taking the keys; back to the main screen
    ViewerNextGroup,
    ViewerPreviousGroup,
    ViewerNextFormat,
    ViewerRowDown,
    ViewerRowUp,
    ViewerRightClick,
};

// A key as the commands know it: a printable character, or an arrow.
enum class EZARN_DemoKey { Char, Up, Down, Left, Right };

struct ZARN_DemoCommandKey {
    EZARN_DemoKey eKey = EZARN_DemoKey::Char;
    char ch = 0;  // for Char
    bool operator==(const ZARN_DemoCommandKey&) const = default;
};

struct ZARN_DemoCommandBinding {
    ZARN_DemoCommandKey key;
    EZARN_DemoCommand eCommand;
    bool bViewer;  // a command of the viewer drawn in the terminal (debug mode)
};

// Every binding, a command's first key first.
std::span<const ZARN_DemoCommandBinding> ZARN_DemoCommandBindings();
// The command of a key; the viewer's only in debug mode.
std::optional<EZARN_DemoCommand> ZARN_DemoCommandOf(const ZARN_DemoCommandKey& key, bool bDebug);
// The fault commands act on the simulated processor, not on the control: they work under a
// message box too (the processor question is answered more usefully once the fault is off).
bool ZARN_DemoIsFaultCommand(EZARN_DemoCommand eCommand);
// The commands of the viewer drawn in the terminal (debug mode).
bool ZARN_DemoIsViewerCommand(EZARN_DemoCommand eCommand);
// "q quit  Up/Down pick  ...": the main screen's keys.
std::string ZARN_DemoHelpLine();
