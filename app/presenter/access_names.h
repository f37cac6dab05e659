// The names a screen reader gives the window's parts that show no caption
// of their own, in the window's language: each list and number field by the
// caption above it, the version fields and the status field, the two lamps
// with their state ("ESC Device: connected") and the outcome strip.  The
// names follow the captions, so they are given again after every language
// pass and every reply that captions the panel for its kind.
#pragma once

#include <functional>
#include <string>

#include "panel/control_view.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

namespace quorvex {

// The window's parts that are no control of the template.
enum class WindowPart { UsbLamp, EscLamp, OutcomeStrip };

class AccessNames final : public SessionEvents {
public:
    // Subscribes to session after the window's presenter, whose captions it
    // reads from view; namePart receives the names of the other parts.
    // session and view must outlive it.
    AccessNames(Session& session, ControlView& view,
                std::function<void(WindowPart, const std::string&)> namePart);
    ~AccessNames() override;
    AccessNames(const AccessNames&) = delete;
    AccessNames& operator=(const AccessNames&) = delete;

    // The name of a lamp whose caption is caption, lit or not.
    std::string LampName(const std::string& caption, bool on) const;

    // SessionEvents.
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ParamReplyRead(const ParamReply& read) override;
    void ConnectionChanged(bool linkReady, bool escConnected) override;

private:
    std::string Text(const char* key) const;  // the window's language, else English
    void NameControls();
    void NameLamps(bool linkReady, bool escConnected);

    Session& session_;
    ControlView& view_;
    std::function<void(WindowPart, const std::string&)> namePart_;
};

}  // namespace quorvex
