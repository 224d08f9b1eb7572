// The processor map that the reader's and the load's tests both read line by line.
#pragma once

namespace zarn::test {

inline constexpr const char* kExampleDescription =
    "// processor map\n"
    ":GROUPS;\n"
    "0;VUMeters;1;256;4\n"
    "1;Preset;2;0;3;\n"
    ":VARS;\n"
    "left;2;1;256;0;0\n"
    "Right;2;1;258;0;1\n"
    "NUMBER;1;2;0;1;0\n"
    "LABEL;2;2;1;1;1\n"
    "BROKEN;1;2\n"
    ":NOTES;\n"
    "anything;at;all\n";

}  // namespace zarn::test
