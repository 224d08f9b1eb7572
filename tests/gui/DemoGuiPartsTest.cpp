// The window front end's parts that need no display: the main window's layout at every size (each
// widget inside the window, none over another, the tables and meters taking what a larger window
// gives), and FLTK's key events as the commands' keys, both ways.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/gui/ZARN_GuiKeys.h"
#include "host/gui/ZARN_GuiLayout.h"

namespace {

bool Overlap(const ZARN_GuiRect& a, const ZARN_GuiRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

std::vector<std::pair<const char*, ZARN_GuiRect>> Parts(const ZARN_GuiLayout& l) {
    return {{"menu", l.menu},
            {"tools", l.tools},
            {"metersTitle", l.metersTitle},
            {"meters", l.meters},
            {"plugInsTitle", l.plugInsTitle},
            {"plugIns", l.plugIns},
            {"settingsTitle", l.settingsTitle},
            {"settings", l.settings},
            {"presetTitle", l.presetTitle},
            {"preset", l.preset},
            {"editor", l.editor},
            {"statisticsTitle", l.statisticsTitle},
            {"statistics", l.statistics},
            {"writes", l.writes},
            {"status", l.status},
            {"help", l.help}};
}

TEST(DemoGuiLayout, EveryPartInsideTheWindowAndNoneOverAnother) {
    int nPreferredWidth = 0;
    int nPreferredHeight = 0;
    const ZARN_GuiLayoutNeeds needs;
    ZARN_GuiPreferredSize(needs, nPreferredWidth, nPreferredHeight);
    EXPECT_GE(nPreferredWidth, kZARN_GuiMinWidth);
    EXPECT_GE(nPreferredHeight, kZARN_GuiMinHeight);
    const std::pair<int, int> sizes[] = {
        {kZARN_GuiMinWidth, kZARN_GuiMinHeight},
        {nPreferredWidth, nPreferredHeight},
        {1600, 1000},
        {2560, 1440},
        {kZARN_GuiMinWidth, 1400},
        {2000, kZARN_GuiMinHeight},
        {1, 1},  // held to the least
    };
    for (const auto& [w, h] : sizes) {
        const ZARN_GuiLayout layout = ZARN_GuiLayoutFor(w, h, needs);
        const int nWidth = std::max(w, kZARN_GuiMinWidth);
        const int nHeight = std::max(h, kZARN_GuiMinHeight);
        const auto parts = Parts(layout);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, r] = parts[i];
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + name);
            EXPECT_GT(r.w, 0);
            EXPECT_GT(r.h, 0);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.Right(), nWidth);
            EXPECT_LE(r.Bottom(), nHeight);
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(r, parts[j].second)) << parts[j].first;
        }
        // The tables show at least three rows and their heading.
        for (const ZARN_GuiRect& table : {layout.plugIns, layout.settings, layout.preset, layout.statistics})
            EXPECT_GE(table.h, 4 * kZARN_GuiRowHeight);
        EXPECT_GE(layout.meters.h, needs.nMeters * 14);
    }
    // A larger window goes to the meters, the preset and the tables' widths.
    const ZARN_GuiLayout small = ZARN_GuiLayoutFor(kZARN_GuiMinWidth, kZARN_GuiMinHeight, needs);
    const ZARN_GuiLayout large = ZARN_GuiLayoutFor(1800, 1200, needs);
    EXPECT_GT(large.meters.h, small.meters.h);
    EXPECT_GT(large.preset.h, small.preset.h);
    EXPECT_GT(large.statistics.w, small.statistics.w);
    EXPECT_GT(large.meters.w, small.meters.w);
}

TEST(DemoGuiKeys, FltkEventsAsTheCommandsKeys) {
    const struct {
        int nFlKey;
        const char* pszText;
        int nState;
        std::optional<ZARN_DemoCommandKey> key;
    } cases[] = {
        {FL_Up, "", 0, ZARN_DemoCommandKey{EZARN_DemoKey::Up, 0}},
        {FL_Down, "", 0, ZARN_DemoCommandKey{EZARN_DemoKey::Down, 0}},
        {FL_Left, "", 0, ZARN_DemoCommandKey{EZARN_DemoKey::Left, 0}},
        {FL_Right, "", FL_SHIFT, ZARN_DemoCommandKey{EZARN_DemoKey::Right, 0}},
        {'q', "q", 0, ZARN_DemoCommandKey{EZARN_DemoKey::Char, 'q'}},
        {'=', "+", FL_SHIFT, ZARN_DemoCommandKey{EZARN_DemoKey::Char, '+'}},
        {' ', " ", 0, ZARN_DemoCommandKey{EZARN_DemoKey::Char, ' '}},
        {FL_KP + '1', "1", FL_NUM_LOCK, ZARN_DemoCommandKey{EZARN_DemoKey::Char, '1'}},
        {'q', "\x11", FL_CTRL, std::nullopt},  // Ctrl+Q, Alt+P are the menus'
        {'p', "p", FL_ALT, std::nullopt},
        {FL_F + 1, "", 0, std::nullopt},
        {FL_Enter, "\r", 0, std::nullopt},
        {FL_Escape, "\x1b", 0, std::nullopt},
        {'a', "\xc3\xa4", 0, std::nullopt},  // a character beyond ASCII
        {'a', nullptr, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZARN_GuiCommandKeyOf(c.nFlKey, c.pszText, c.nState), c.key)
            << c.nFlKey << " " << (c.pszText != nullptr ? c.pszText : "(null)");
    }
    // The menus' shortcuts are the keys of the table, read back as the same keys.
    for (const ZARN_DemoCommandBinding& binding : ZARN_DemoCommandBindings()) {
        const int nShortcut = ZARN_GuiShortcutOf(binding.key);
        const char szText[2] = {binding.key.eKey == EZARN_DemoKey::Char ? binding.key.ch : '\0', '\0'};
        EXPECT_EQ(ZARN_GuiCommandKeyOf(nShortcut, szText, 0), binding.key) << nShortcut;
    }
}

}  // namespace
