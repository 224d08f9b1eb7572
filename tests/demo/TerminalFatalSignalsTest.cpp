// A fatal signal in the terminal front end: the terminal is put back first, then the signal goes
// on to the handler that was there before (the error log's, which writes what waits), and where
// there was none, to its default action.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "host/terminal/CZARN_TerminalFatalSignals.h"

namespace {

void SayRestored() {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, "restored\n", 9);
}

void HandlerBefore(int) {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, "handler before\n", 15);
    _exit(7);
}

void RaiseUnder(void (*pfnBefore)(int), int nSignal) {
    std::signal(nSignal, pfnBefore);
    CZARN_TerminalFatalSignals fatal;
    std::string strError;
    if (!fatal.Begin(&SayRestored, strError)) _exit(3);
    raise(nSignal);
}

TEST(TerminalFatalSignals, PutTheTerminalBackThenGoOnToTheHandlerBefore) {
    EXPECT_EXIT(RaiseUnder(&HandlerBefore, SIGABRT), ::testing::ExitedWithCode(7),
                "restored\nhandler before\n");
    EXPECT_EXIT(RaiseUnder(&HandlerBefore, SIGSEGV), ::testing::ExitedWithCode(7),
                "restored\nhandler before\n");
    EXPECT_EXIT(RaiseUnder(SIG_DFL, SIGFPE), ::testing::KilledBySignal(SIGFPE), "restored\n");
}

}  // namespace
