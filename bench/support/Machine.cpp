/*
 * Joins the processor's name from /proc/cpuinfo, the thread count and facts fixed at compile time
 * into one line.
 */
#include "bench/support/Machine.h"

#include <fstream>
#include <thread>

#ifndef ZARN_BENCH_BUILD_TYPE
#define ZARN_BENCH_BUILD_TYPE "unknown"
#endif

namespace zarn::bench {
namespace {

std::string CpuModel() {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        // Searching back from position 0 can match only there, so this is a prefix test.
        if (line.rfind("model name", 0) != 0) continue;
        const std::size_t nColon = line.find(':');
        if (nColon == std::string::npos) break;
        const std::size_t nStart = line.find_first_not_of(" \t", nColon + 1);
        // The first matching line answers for the whole machine; a blank value gives an empty
        // string, not "unknown processor".
        return nStart == std::string::npos ? std::string() : line.substr(nStart);
    }
    return "unknown processor";
}

std::string Compiler() {
#if defined(__clang__)
    return std::string("clang ") + __clang_version__;
#elif defined(__GNUC__)
    return std::string("g++ ") + __VERSION__;
#else
    return "unknown compiler";
#endif
}

}  // namespace

std::string MachineDescription() {
    return CpuModel() + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores; " + Compiler() +
           "; " + ZARN_BENCH_BUILD_TYPE + " build";
}

}  // namespace zarn::bench
