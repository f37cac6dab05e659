// What a parameter document writes to an ESC: the one rule by which every
// write of a document (write --from, apply, undo, a history entry, a backup
// after an update, the window's sets) turns its entries into bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/param_document.h"
#include "files/param_set.h"

namespace quorvex {

// A parameter as a document writes it.
struct DocumentValue {
    const ParamSpec* spec = nullptr;
    int value = 0;                  // list position (-1: none of the items) or field number
    std::vector<std::uint8_t> raw;  // the bytes to send as they are; empty: value encoded
};

// The parameters doc names, resolved against held, the set of the ESC to
// be written (read with the panel's items and gearing maximum).  False with
// a one-sentence reason in error, nothing resolved, for a document of another
// kind, an unknown parameter, a value held cannot take, or an entry whose
// index, value and raw bytes cannot be told apart by the rule (see the .cpp).
// A document with a whole reply (its record's, or "reply") names every
// parameter through it.
bool ResolveParamDocument(const ParamDocument& doc, const ParamSet& held,
                          std::vector<DocumentValue>& values, std::string& error);
// set with the values made.
void ApplyDocumentValues(ParamSet& set, const std::vector<DocumentValue>& values);

// The set doc writes when it has to stand for every parameter (undo, a
// history entry or backup written back): held with every value resolved;
// false with the reason when the document lacks a byte of its kind or an
// entry is refused.
bool WholeDocumentSet(const ParamDocument& doc, const ParamSet& held, ParamSet& out,
                      std::string& error);

// The same as the bytes to send, encoded against gearingMax.
bool WholeDocumentBytes(const ParamDocument& doc, const ParamSet& held, std::int32_t gearingMax,
                        std::vector<std::uint8_t>& bytes, std::string& error);

// The parameter bytes a write of set sends (lead and trailer dropped), the
// changed speeds encoded against gearingMax.
std::vector<std::uint8_t> SentParamBytes(const ParamSet& set, std::int32_t gearingMax);

}  // namespace quorvex
