/*
 * Turns the text of a kind into a checked number and builds the simulated or the real backend from
 * it.
 */
#include "backend/backend.h"

#include <charconv>

namespace quorvex {

std::optional<std::uint8_t> SimulatedKind(const std::string& text) {
    int kind = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, kind);
    if (text.empty() || ec != std::errc() || end != last || kind < kMinSimulatedKind ||
        kind > kMaxSimulatedKind)
        return std::nullopt;
    return static_cast<std::uint8_t>(kind);
}

Backend MakeBackend(Clock& clock, std::optional<std::uint8_t> simulateKind) {
    if (!simulateKind) return MakeRealBackend();
    sim::EscConfig esc;
    esc.kind = *simulateKind;
    auto box = std::make_unique<sim::SimLinkBox>(clock, esc);
    Backend b;
    // Both raw pointers are taken before the move empties box; they stay valid while b.hid owns
    // the object.
    b.sim = box.get();
    b.notifier = &box->Notifier();
    b.hid = std::move(box);
    return b;
}

}  // namespace quorvex
