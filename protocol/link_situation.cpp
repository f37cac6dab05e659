#include "protocol/link_situation.h"

namespace quorvex {

LinkReport OpenLinkReport(const EngineState& state, Link::Failure failure, bool escSeen) {
    LinkReport report;
    if (!state.linkReady) {
        report.situation = failure == Link::Failure::None ? LinkSituation::Opening : LinkSituation::BoxFails;
        report.failure = failure;
        return report;
    }
    if (state.escConnected) {
        report.situation = state.escLoaderOnly ? LinkSituation::LoaderOnly : LinkSituation::EscAnswers;
        return report;
    }
    // A first poll left unanswered is no news yet: an ESC that is there
    // answers within a tick, and only the engine's limit declares none.
    if (escSeen) {
        report.situation = LinkSituation::EscSilent;
    } else {
        report.situation = state.escGone ? LinkSituation::NoEsc : LinkSituation::SeekingEsc;
    }
    return report;
}

}  // namespace quorvex
