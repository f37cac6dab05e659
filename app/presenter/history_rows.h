// The history list's rows and words: each kept set and update backup with
// its time, the write it was kept before, its ESC kind, whether it is an
// update backup and what the write changed.  Only readable entries of the
// connected ESC's kind can be chosen; the others carry the reason.  Whether
// the connected ESC is the one an entry came from is the session's to prove
// when it is written back.
#pragma once

#include <string>
#include <vector>

#include "files/settings_history.h"

namespace quorvex {

class Session;

// The columns: Time, Write, ESC kind, Kind of entry, Changes.
constexpr int kHistoryColumns = 5;
constexpr int kHistoryChangeColumn = 4;

struct HistoryRow {
    std::vector<std::string> cells;  // kHistoryColumns of them
    bool enabled = false;            // the connected ESC takes it
    std::string tip;                 // why not; else the entry's name and path
};

struct HistoryListTexts {
    std::string title;
    std::vector<std::string> columns;  // kHistoryColumns of them
    std::string writeBack;
    std::string close;
};

HistoryListTexts HistoryListTextsOf(const Session& session);

// Whether the connected ESC takes item; the reason in why when not.
bool HistoryRestorable(const Session& session, const HistoryItem& item, std::string& why);

std::vector<HistoryRow> HistoryRows(const Session& session, const std::vector<HistoryItem>& items);

}  // namespace quorvex
