// Runs one of the tools as a user would, keeping its status and what it wrote to stderr.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gw::test {

struct ProgramRun {
    int Status = -1;
    std::string Stdout;
    std::string Stderr;
};

inline std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::string& path) {
    std::string text;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // Test programs run side by side: each keeps its own files.
    std::string stem = ::testing::TempDir() + "program_" + std::to_string(getpid());
    std::string outPath = stem + "_stdout.txt";
    std::string errPath = stem + "_stderr.txt";
    std::string command = QuoteArgument(program);
    for (const std::string& argument : arguments) command += " " + QuoteArgument(argument);
    command += " >" + QuoteArgument(outPath) + " 2>" + QuoteArgument(errPath) + " </dev/null";
    ProgramRun run;
    int status = std::system(command.c_str());
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Stdout = ReadText(outPath);
    run.Stderr = ReadText(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

inline int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// A name in the temporary folder that no other test program running beside this one uses.
inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

inline bool FileExists(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace gw::test
