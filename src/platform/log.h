// Plain log lines: to the console and to a bounded buffer that tests read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sv::Log {
void Line(std::string_view text);
// A line about a failure that stops the program: like Line, but it reaches
// standard error even when the log is kept off the terminal (Sink::None).
void Error(std::string_view text);
// Lines kept in memory (the most recent ones, bounded).
const std::vector<std::string>& Buffer();
bool Contains(std::string_view text);
int Count(std::string_view text);
void ClearBuffer();
enum class Sink { Stderr, Stdout, None };
void SetSink(Sink s);
}  // namespace sv::Log
