// The simulated processor's memory at power-on, read from a text file: what a real unit keeps in
// its own store between sessions (its last preset, its settings, the plug-ins in its slots).
#pragma once

#include <string>
#include <string_view>

class CZARN_DemoMemory;

// One record a line: "location;address;value;value;..." where a value is a whole number 0-255 or
// a text in double quotes (its bytes, one per address). Blank lines and "//" comments are passed
// over; "\n" or "\r\n" line ends. The values go to consecutive addresses from the record's address
// on. False, with the line and the reason, at the first record that does not read; the records
// before it are written.
bool ZARN_DemoReadMemoryImage(std::string_view strText, CZARN_DemoMemory& memory, std::string& strError);
// The same from a file (ZARN_DemoReadInputFile: a regular file of at most 64 MiB); false, with
// the reason, when it cannot be read.
bool ZARN_DemoLoadMemoryImage(const std::string& strPath, CZARN_DemoMemory& memory, std::string& strError);
