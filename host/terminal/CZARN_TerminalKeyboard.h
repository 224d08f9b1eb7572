// CZARN_TerminalKeyboard: the terminal's keys as a source of the loop. Standard input is watched
// (zplat::WatchFileDescriptor) and read without blocking when it is ready, the bytes are turned
// into keys, and each key is handed on; no thread of its own, no polling. The handler should
// only post the key: a watch does not fire again while its handler runs, so a modal box opened
// inside it would get no keys.
#pragma once

#include <functional>

#include "host/terminal/ZARN_TerminalKey.h"
#include "platform/loop/FileDescriptorWatch.h"

class CZARN_TerminalKeyboard {
public:
    using KeyHandler = std::function<void(const ZARN_TerminalKey&)>;
    // The terminal is gone (end of input, a hang-up).
    using EndHandler = std::function<void()>;

    CZARN_TerminalKeyboard() = default;
    // Ends the watch and gives standard input its blocking mode back.
    ~CZARN_TerminalKeyboard();
    CZARN_TerminalKeyboard(const CZARN_TerminalKeyboard&) = delete;
    CZARN_TerminalKeyboard& operator=(const CZARN_TerminalKeyboard&) = delete;

    // Watches fd (standard input) in the calling thread's loops; false when it cannot.
    bool Begin(int fd, KeyHandler onKey, EndHandler onEnd);
    void End();

private:
    void OnReady(int fd, short revents);

    int m_fd = -1;
    int m_nFlagsBefore = -1;
    KeyHandler m_onKey;
    EndHandler m_onEnd;
    CZARN_TerminalKeyDecoder m_decoder;
    zplat::FileDescriptorWatch m_watch;
};
