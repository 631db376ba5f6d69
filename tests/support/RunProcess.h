#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pimvesk::test {

struct ProcessResult {
    int exitCode = -1;  // -1: killed by a signal, or no end within the patience
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::vector<std::pair<std::string, std::string>> setEnv;  // set in the child
    std::vector<std::string> unsetEnv;                        // removed in the child
    std::string input;                                        // written to its stdin, then closed
    std::chrono::seconds patience{60};  // then it is killed and the result is -1
};

// In a forked child: applies the environment of `options` and becomes the
// program (argv[0] is its path); exits 127 when it cannot be started.
[[noreturn]] void ExecInChild(const std::vector<std::string>& argv, const ProcessOptions& options);

// Runs a program to its end (argv[0] is the path) and collects its output.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace pimvesk::test
