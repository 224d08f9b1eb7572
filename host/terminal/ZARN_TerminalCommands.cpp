/*
 * Rewrites a terminal key as a demo key and looks it up in the demo's command table; the command
 * tests and the main help line are passed straight on, and only the viewer's help text is held
 * here.
 */
#include "host/terminal/ZARN_TerminalCommands.h"

std::optional<EZARN_TerminalCommand> ZARN_TerminalCommandOf(const ZARN_TerminalKey& key, bool bDebug) {
    ZARN_DemoCommandKey demoKey;
    switch (key.eKey) {
        case EZARN_TerminalKey::Char:
            demoKey = {EZARN_DemoKey::Char, key.ch};
            break;
        case EZARN_TerminalKey::Up:
            demoKey = {EZARN_DemoKey::Up, 0};
            break;
        case EZARN_TerminalKey::Down:
            demoKey = {EZARN_DemoKey::Down, 0};
            break;
        case EZARN_TerminalKey::Left:
            demoKey = {EZARN_DemoKey::Left, 0};
            break;
        case EZARN_TerminalKey::Right:
            demoKey = {EZARN_DemoKey::Right, 0};
            break;
        default:
            // Keys other than characters and the four arrows give no command; returning here also
            // keeps a demoKey that no case filled out of the lookup.
            return std::nullopt;
    }
    return ZARN_DemoCommandOf(demoKey, bDebug);
}

bool ZARN_TerminalIsFaultCommand(EZARN_TerminalCommand eCommand) {
    return ZARN_DemoIsFaultCommand(eCommand);
}

bool ZARN_TerminalIsViewerCommand(EZARN_TerminalCommand eCommand) {
    return ZARN_DemoIsViewerCommand(eCommand);
}

std::string ZARN_TerminalHelpLine() {
    return ZARN_DemoHelpLine();
}

std::string ZARN_TerminalViewerHelpLine() {
    // This text is fixed, not built from the table, so a change to the viewer's keys must be
    // repeated here.
    return "viewer: v over the screen and back  g/G next/previous group  f next format  j/k move down/up the "
           "rows  c right-click the row (its dialog: Tab moves, type into fields, Enter OK, Esc Cancel, "
           "PgUp/PgDn/Home/End scroll)";
}
