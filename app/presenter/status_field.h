// What the window's small status field shows of the outcome the status line
// holds whole: the outcome itself where it fits, else its short form where
// that fits, else nothing.  The field never shows a cut text, nor one the
// line does not stand behind.
#pragma once

#include <functional>
#include <string>

namespace quorvex {

// The short form an outcome has.
enum class OutcomeBrief {
    None,     // none: a text that does not fit leaves the field empty
    Done,     // the command did what was asked ("OK")
    Problem,  // something is wrong, the line says what ("Error")
};

// Whether text fits the field whole, as the window draws it.
using FieldFits = std::function<bool(const std::string& text)>;

// outcome: the line's text; brief: its short form, given ("" for none);
// fits: the window's measure (none: every text fits).
std::string StatusFieldText(const std::string& outcome, const std::string& brief, const FieldFits& fits);

}  // namespace quorvex
