// The files the demo host is given to read (the description, the processor's power-on memory):
// regular files only, read whole up to a cap. A device, a FIFO or a directory is refused before
// anything is read from it, so /dev/zero cannot make the host grow nor a FIFO keep it waiting.
#pragma once

#include <cstddef>
#include <string>

// The most the host reads of one file: 64 MiB. A description of 80 000 variables is about 3 MB.
inline constexpr std::size_t kZARN_DemoMaxInputBytes = std::size_t{64} << 20;

// Reads the file at strPath whole into strText. A symbolic link is followed to what it names.
// False, with the reason (naming the file as "<pszWhat> <path>"), when it cannot be opened, is
// not a regular file, holds more than nMaxBytes or cannot be read.
bool ZARN_DemoReadInputFile(const std::string& strPath, const char* pszWhat, std::string& strText,
                            std::string& strError, std::size_t nMaxBytes = kZARN_DemoMaxInputBytes);
