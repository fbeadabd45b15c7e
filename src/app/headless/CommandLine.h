#pragma once

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

// What both programs share at their start: exit codes beyond HeadlessGame::Result's, plain
// checks of numbers, and writes to a closed pipe reported as errors instead of killing.
namespace CommandLine {

// A window or the analytics log could not be opened.
constexpr int kCannotStart = 1;
// The command line is wrong (an unknown option, a value out of range).
constexpr int kUsage = 2;

// A whole number of at least `min`, said so plainly when it is not.
CLI::Validator WholeNumber(int min);

// A write to a closed pipe then fails with an error the program can report.
void IgnoreBrokenPipe();

// Parses; false with the exit code when the program should end now (--help: 0, with the
// help printed; an error: kUsage, with the message on `err`).
bool Parse(CLI::App& app, int argc, char** argv, std::ostream& out, std::ostream& err,
           int& exitCode);

}  // namespace CommandLine

// The headless program: its options, the autopilot or a number of frames, its exit code.
// Attempt lines go to `out`, CLI messages to `out`/`err`, the log to standard error.
int RunHeadless(int argc, char** argv, std::ostream& out, std::ostream& err);
