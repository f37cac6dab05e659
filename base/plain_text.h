// Small text helpers for names and numbers typed by the user (command-line
// assignments, parameter documents, captions): ASCII case and blanks only.
#pragma once

#include <optional>
#include <string>

namespace quorvex {

// s with ASCII letters in lower case.
std::string LowerAscii(std::string s);
// s without spaces and tabs at either end.
std::string TrimBlanks(const std::string& s);
// The whole text (blanks around it allowed) as a decimal int, or none.
std::optional<int> WholeInt(const std::string& text);

}  // namespace quorvex
