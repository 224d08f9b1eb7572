// The pieces of the terminal's screen drawn without a terminal: meter bars, value texts, the
// layout at any size, the main screen from one frame's state, a message box over it, and a
// dialog's drawing scrolled to what must show.
#include <gmock/gmock.h>

#include "host/ZARN_DemoValuesText.h"
#include "host/terminal/CZARN_TerminalBox.h"
#include "host/terminal/CZARN_TerminalCanvas.h"
#include "host/terminal/ZARN_TerminalBar.h"
#include "host/terminal/ZARN_TerminalDialogView.h"
#include "host/terminal/ZARN_TerminalLayout.h"
#include "host/terminal/ZARN_TerminalMainScreen.h"
#include "host/terminal/ZARN_TerminalStatisticsPanel.h"
#include "host/terminal/ZARN_TerminalValuesPanel.h"
#include "platform/dialogs/MessageBoxStyles.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Levels and peaks run from 0 to 255 and are scaled to the width in cells. A level of 128 over 10
// cells comes to 5.02 and fills five; 200 comes to 7.84 and fills eight, so the level is rounded,
// not cut. A peak of 204 comes to eight cells and marks the last of them, index 7. A peak of 1
// still marks the first cell although a level of 1 fills none. Values outside the range are held
// at its ends, and a width of 0 gives an empty bar.
TEST(TerminalBar, TheLevelFillsAndThePeakMarks) {
    const struct {
        int nLevel;
        int nPeak;
        int nWidth;
        const char* pszBar;
    } cases[] = {
        {0, 0, 10, ".........."},     {255, 255, 10, "##########"}, {128, 0, 10, "#####....."},
        {51, 204, 10, "##.....|.."},  {51, 255, 10, "##.......|"},  {1, 1, 10, "|........."},
        {200, 100, 10, "########.."},  // a peak inside the level is not marked
        {-5, 300, 4, "...|"},         {999, -1, 4, "####"},         {128, 128, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZARN_TerminalBar(c.nLevel, c.nPeak, c.nWidth), c.pszBar)
            << c.nLevel << " / " << c.nPeak << " in " << c.nWidth;
    }
    // The zone depends on the cell's place in the bar, not on a level: of ten cells, index 0 is
    // good, index 7 warns and index 9 is bad.
    EXPECT_EQ(ZARN_TerminalBarZone(0, 10), EZARN_TerminalStyle::Good);
    EXPECT_EQ(ZARN_TerminalBarZone(7, 10), EZARN_TerminalStyle::Warn);
    EXPECT_EQ(ZARN_TerminalBarZone(9, 10), EZARN_TerminalStyle::Bad);
}

TEST(TerminalValues, NumbersOrATextAsTheValuesRead) {
    EXPECT_EQ(ZARN_DemoValuesText({}), "-");
    EXPECT_EQ(ZARN_DemoValuesText({180}), "180");
    EXPECT_EQ(ZARN_DemoValuesText({134, 124, 128, 140}), "134 124 128 140");
    EXPECT_EQ(ZARN_DemoValuesText({'L', 'i', 'v', 'e', ' ', 'm', 'i', 'x'}), "\"Live mix\"");
    EXPECT_EQ(ZARN_DemoValuesText({'O', 'K', 0, 0}), "\"OK\"");
    // One printable byte is a number, and so are values with a zero before the end.
    EXPECT_EQ(ZARN_DemoValuesText({65}), "65");
    EXPECT_EQ(ZARN_DemoValuesText({'A', 0, 'B'}), "65 0 66");
}

// Sweeps 70 heights by 31 widths, with and without the debug flag. ASSERT stops at the first bad
// size, so a broken layout gives one message and not thousands.
TEST(TerminalLayout, PanelsStayOnTheScreenAndApartAtAnySize) {
    for (const bool bDebug : {false, true}) {
        for (int nRows = 1; nRows <= 70; ++nRows) {
            for (int nColumns = 10; nColumns <= 220; nColumns += 7) {
                const ZARN_TerminalLayout layout =
                    ZARN_TerminalLayoutFor(nRows, nColumns, {8, 12, 5, 3, bDebug});
                // The order here gives the panel numbers in the failure messages: 0 is the title
                // and 8 is the help.
                const std::vector<ZARN_TerminalRect> rects = {
                    layout.title,      layout.meters, layout.plugIns, layout.settings, layout.preset,
                    layout.statistics, layout.viewer, layout.status,  layout.help};
                for (std::size_t i = 0; i < rects.size(); ++i) {
                    const ZARN_TerminalRect& a = rects[i];
                    // A panel without room is empty rather than squeezed, and its position then
                    // means nothing, so it is left out of both checks.
                    if (a.IsEmpty()) continue;
                    ASSERT_TRUE(a.nRow >= 0 && a.nColumn >= 0 && a.Bottom() <= nRows &&
                                a.nColumn + a.nColumns <= nColumns)
                        << "panel " << i << " off a " << nRows << "x" << nColumns << " screen";
                    // Starting at i + 1 tests each pair once and never a panel against itself.
                    for (std::size_t j = i + 1; j < rects.size(); ++j) {
                        const ZARN_TerminalRect& b = rects[j];
                        if (b.IsEmpty()) continue;
                        // Ends are exclusive, so panels that touch still count as apart: one
                        // ending at row 10 and one starting at row 10 share no cell. One free
                        // direction, by rows or by columns, is enough.
                        const bool bApart = a.Bottom() <= b.nRow || b.Bottom() <= a.nRow ||
                                            a.nColumn + a.nColumns <= b.nColumn ||
                                            b.nColumn + b.nColumns <= a.nColumn;
                        ASSERT_TRUE(bApart)
                            << "panels " << i << " and " << j << " on " << nRows << "x" << nColumns;
                    }
                }
            }
        }
    }
    // The size the tests and the README use shows every panel, the viewer's too.
    const ZARN_TerminalLayout layout = ZARN_TerminalLayoutFor(40, 120, {8, 12, 4, 4, true});
    for (const ZARN_TerminalRect& rect : {layout.meters, layout.plugIns, layout.settings, layout.preset,
                                          layout.statistics, layout.viewer, layout.help})
        EXPECT_FALSE(rect.IsEmpty());
    // Both heights are two more than the counts passed in: 8 gives 10 rows and 12 gives 14.
    EXPECT_EQ(layout.meters.nRows, 10);
    EXPECT_EQ(layout.preset.nRows, 14);
    // The help takes the full width of the bottom four rows, 36 to 39 of 40.
    EXPECT_EQ(layout.help, (ZARN_TerminalRect{36, 0, 4, 120}));
}

// One frame's state with a known result for each thing the main screen test looks for. A changed
// number here changes the expected texts there.
ZARN_TerminalScreenState SomeState() {
    ZARN_TerminalScreenState state;
    // The pair is level and peak. On the 39-cell bar of a 120-column screen 128 comes to 19.6, so
    // 20 cells fill, and 200 comes to 30.6, so the 31st cell holds the mark. The second meter has
    // no values at all, which is not the same as zeros.
    state.meters = {{"INPUT1_METER", {128, 200}}, {"INPUT2_METER", {}}};
    state.preset = {{"INPUT1_GAIN", {180}},
                    {"EQUALISER_BANDS", {134, 124, 128, 140}},
                    {"PRESET_NAME", {'L', 'i', 'v', 'e', 0, 0}}};
    // Both numbers count from 0: item 1 is EQUALISER_BANDS and its value 2 is 128, the one drawn
    // in brackets.
    state.presetPick = ZARN_TerminalPick{1, 2};
    state.settings = {{"SAMPLE_RATE", {1}}};
    ZARN_DemoGroupStatistics meters;
    meters.strName = "VUMeters";
    meters.nReads = 40;
    meters.nGood = 38;
    meters.nNotResponding = 2;
    meters.lastTime = std::chrono::microseconds(12);
    // The average is taken over all 40 reads, failed ones included: 400 / 40 is 10 microseconds,
    // shown as 0.010 ms.
    meters.totalTime = std::chrono::microseconds(400);
    meters.maxTime = std::chrono::microseconds(1500);
    meters.nIntervals = 4;
    // 210 ms over 4 intervals is the 52.5 that is shown against the period of 50.
    meters.intervalTotal = std::chrono::milliseconds(210);
    meters.nLateIntervals = 1;
    meters.lastGood = zplat::TimePoint(std::chrono::milliseconds(1000));
    ZARN_DemoGroupStatistics none;  // reads of no group: no line until there is one
    state.groups = {meters, none};
    // The last good read was at 1000 ms, so at 3250 ms its age shows as 2.25 s.
    state.now = zplat::TimePoint(std::chrono::milliseconds(3250));
    state.elapsed = std::chrono::milliseconds(65400);
    state.eFault = EZARN_DemoFault::NotResponding;
    state.strStatus = "what the key did";
    return state;
}

TEST(TerminalMainScreen, ShowsTheControlsTheStatisticsAndTheKeys) {
    CZARN_TerminalCanvas canvas(40, 120);
    ZARN_DrawMainScreen(canvas, SomeState());
    const std::vector<std::string> lines = canvas.Lines();
    // The lines are joined for checks that do not care where a panel stands; checks on lines[n]
    // also fix the row.
    std::string screen;
    for (const std::string& line : lines) screen += line + "\n";
    // The 65400 ms of the state read as one minute, 5.4 seconds.
    EXPECT_THAT(lines[0], HasSubstr("fault: not-responding   1:05.4"));
    // The meter's bar fills half its width; a meter not shown yet has no numbers.
    EXPECT_THAT(lines[2], ::testing::MatchesRegex("\\| INPUT1_METER #{20}\\.{10}\\|\\.{8} 128 / 200 \\|.*"));
    EXPECT_THAT(lines[3], HasSubstr("INPUT2_METER ......"));
    EXPECT_THAT(lines[3], HasSubstr("   - /   - |"));
    // The picked value is marked, a text reads as one.
    EXPECT_THAT(screen, HasSubstr(">EQUALISER_BANDS  134 124 [128] 140 "));
    EXPECT_THAT(screen, HasSubstr(" PRESET_NAME      \"Live\" "));
    EXPECT_THAT(screen, HasSubstr("SAMPLE_RATE 1"));
    // The statistics: failures, times, the period against 50 ms, late ticks, since the last good read.
    EXPECT_THAT(screen, ::testing::ContainsRegex(
                            "VUMeters +40 +38 +2 +0 +0 +0.012 +0.010 +1.500 +52.5/50 +1 +2.25 s"));
    // The second group has no name and no reads; if it were drawn, its line would carry this text.
    EXPECT_THAT(screen, ::testing::Not(HasSubstr("(none)")));
    EXPECT_THAT(screen, HasSubstr("what the key did"));
    // Row 39 is the last of the canvas, so the fault keys stand at the very bottom.
    EXPECT_THAT(lines[39], HasSubstr("0 none"));
    EXPECT_THAT(screen, HasSubstr("q quit"));
}

// The average interval is 1900 / 2 = 950.0, printed without "/50" behind it. The two late
// intervals set here must not show: their column holds a dash. With no good read recorded, the age
// reads "none".
TEST(TerminalMainScreen, OnlyThePolledGroupIsMeasuredAgainstItsPeriod) {
    ZARN_DemoGroupStatistics plugIns;
    plugIns.strName = "PlugIns";
    plugIns.nReads = 3;
    plugIns.nGood = 3;
    plugIns.nIntervals = 2;
    plugIns.intervalTotal = std::chrono::milliseconds(1900);
    plugIns.nLateIntervals = 2;
    EXPECT_THAT(ZARN_TerminalStatisticsLine(plugIns, zplat::TimePoint{}),
                ::testing::ContainsRegex("PlugIns +3 +3 .* 950.0 +- +none$"));
}

// The keys go to one box in sequence, and its mark carries over from key to key, so the order of
// these lines matters. An answer is only returned; the box goes on taking keys.
TEST(TerminalBox, ButtonsAnswerByLetterEnterAndEscape) {
    zplat::MessageBoxRequest request;
    request.strText = "The processor is not responding.\n Do you want to leave or retry";
    request.uStyle = MB_RETRYCANCEL;
    CZARN_TerminalBox box(request);
    EXPECT_EQ(box.Marked(), IDRETRY);
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Char, 'r'}), IDRETRY);
    // Letters match in either case.
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Char, 'C'}), IDCANCEL);
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Escape, 0}), IDCANCEL);
    // No button of this box has the letter o, so the key gives no answer.
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Char, 'o'}), std::nullopt);
    // Moving the mark answers nothing. The earlier letters did not move it either: it goes from
    // Retry to Cancel here, which the next Enter shows.
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Right, 0}), std::nullopt);
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Enter, 0}), IDCANCEL);
    // Tab moves on from the last button to the first, so Enter then gives Retry.
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Tab, 0}), std::nullopt);
    EXPECT_EQ(box.OnKey({EZARN_TerminalKey::Enter, 0}), IDRETRY);

    // A box without Cancel closes with its default; a later default button is marked first.
    request.uStyle = MB_YESNO | MB_DEFBUTTON2;
    CZARN_TerminalBox question(request);
    EXPECT_EQ(question.Marked(), IDNO);
    EXPECT_EQ(question.OnKey({EZARN_TerminalKey::Escape, 0}), IDNO);
    // A letter answers for its own button, even while the mark stands on the other one.
    EXPECT_EQ(question.OnKey({EZARN_TerminalKey::Char, 'y'}), IDYES);
}

// The 89 characters of the text cannot fit a 40-column screen in fewer than three lines, so the
// box has to wrap.
TEST(TerminalBox, IsDrawnOverTheMiddleWithItsTextWrappedToTheScreen) {
    zplat::MessageBoxRequest request;
    request.strText =
        "Please enter an integer between -2147483648 and 2147483647, or leave the field as it was.";
    request.uStyle = MB_OK;
    CZARN_TerminalCanvas canvas(12, 40);
    // A filled top row shows whether the box draws outside its own area.
    canvas.Text(0, 0, std::string(40, 'x'));
    CZARN_TerminalBox(request).Draw(canvas);
    const std::vector<std::string> lines = canvas.Lines();
    EXPECT_EQ(lines[0], std::string(40, 'x'));  // above the box, the screen stays
    std::string text;
    int nBoxLines = 0;
    // Collects the text between the side borders of the box. Rows without a border and a blank
    // after it, such as the untouched top row, are passed over.
    for (const std::string& line : lines) {
        if (line.find("| ") == std::string::npos) continue;
        ++nBoxLines;
        const std::size_t nStart = line.find("| ") + 2;
        text += line.substr(nStart, line.rfind(" |") - nStart) + "\n";
    }
    EXPECT_GE(nBoxLines, 3);
    EXPECT_THAT(text, HasSubstr("Please enter an integer"));
    EXPECT_THAT(text, HasSubstr("2147483647"));
    // The angle brackets show the marked button. Escape is named beside the letter because in a
    // box with only OK it gives that answer too.
    EXPECT_THAT(text, HasSubstr("[>OK (o/Esc)<]"));
    // Drawing must not lengthen or shorten a row of the canvas.
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 40u);
}

// Twenty lines of thirty, each its letter, then the digits again and again.
ZARN_TerminalDrawing LetteredDrawing() {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += static_cast<char>('a' + i);
        for (int c = 1; c < 30; ++c) text += static_cast<char>('0' + c % 10);
        text += "\n";
    }
    return ZARN_TerminalDrawing::Of(text);
}

std::string Part(const ZARN_TerminalDrawing& drawing, int nLine, int nColumn, int nCount) {
    return drawing.lines[static_cast<std::size_t>(nLine)].substr(static_cast<std::size_t>(nColumn),
                                                                 static_cast<std::size_t>(nCount));
}

TEST(TerminalDialogView, DrawsWhatTheViewShowsAndMarksTheEdgesWithMoreBeyond) {
    const ZARN_TerminalDrawing drawing = LetteredDrawing();
    ASSERT_EQ(drawing.Lines(), 20);
    ASSERT_EQ(drawing.nColumns, 30);
    EXPECT_EQ(drawing.At(3, 0), 'd');
    EXPECT_EQ(drawing.At(3, 30), ' ');  // past the end, and outside
    EXPECT_EQ(drawing.At(20, 0), ' ');

    // It fits: all of it from its top left, nothing marked.
    CZARN_TerminalCanvas whole(22, 32);
    ZARN_DrawDialogText(whole, 1, 1, ZARN_TerminalViewport{20, 30, 21, 31, 0, 0}, drawing, {});
    EXPECT_EQ(whole.Line(20), " " + drawing.lines[19] + " ");
    EXPECT_EQ(whole.Line(21), std::string(32, ' '));

    // A part of it: every edge with more beyond has its mark in the edge's cell.
    CZARN_TerminalCanvas part(6, 10);
    const ZARN_TerminalViewport view{20, 30, 6, 10, 8, 14};
    ZARN_DrawDialogText(part, 0, 0, view, drawing, {9, 15, 1, 3});
    EXPECT_EQ(part.Line(1), Part(drawing, 9, 14, 10));
    EXPECT_EQ(part.Line(0), Part(drawing, 8, 14, 9) + "^");
    EXPECT_EQ(part.Line(5), Part(drawing, 13, 14, 9) + "v");
    EXPECT_EQ(part.Line(3), "<" + Part(drawing, 11, 15, 8) + ">");
    EXPECT_EQ(part.At(3, 0).eStyle, EZARN_TerminalStyle::Selected);

    // A mark stays off the kept cells when they show whole, and only then.
    const std::string middle = Part(drawing, 11, 15, 8);
    const struct {
        ZARN_TerminalCells keep;
        std::string line;
    } cases[] = {
        {{11, 23, 1, 1}, "<" + middle + Part(drawing, 11, 23, 1)},  // under the right mark
        {{11, 14, 1, 2}, Part(drawing, 11, 14, 1) + middle + ">"},  // under the left one
        {{11, 23, 1, 3}, "<" + middle + ">"},                       // it runs past the edge
        {{10, 14, 3, 10}, Part(drawing, 11, 14, 10)},               // as large as the view
    };
    for (const auto& c : cases) {
        CZARN_TerminalCanvas kept(6, 10);
        ZARN_DrawDialogText(kept, 0, 0, view, drawing, c.keep);
        EXPECT_EQ(kept.Line(3), c.line) << c.keep.nLine << "," << c.keep.nColumn;
        EXPECT_EQ(kept.At(0, 9).ch, '^');
    }

    // Places off the canvas or of no size draw only what lies on it.
    CZARN_TerminalCanvas small(3, 4);
    ZARN_DrawDialogText(small, -2, -3, view, drawing, {});
    EXPECT_EQ(small.Line(0), Part(drawing, 10, 17, 4));
    CZARN_TerminalCanvas blank(3, 4);
    ZARN_DrawDialogText(blank, 1, 1, ZARN_TerminalViewport{20, 30, 0, 0, 0, 0}, drawing, {});
    EXPECT_EQ(blank.Line(1), "    ");
    ZARN_DrawDialogText(blank, 1, 1, ZARN_TerminalViewport{20, 30, 50, 50, 0, 0}, drawing, {});
    EXPECT_EQ(blank.Line(2), " " + Part(drawing, 1, 0, 3));
}

}  // namespace
