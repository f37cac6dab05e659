#include "app/presenter/access_names.h"

#include <string_view>
#include <utility>

#include "app/presenter/menu_mnemonics.h"
#include "app/presenter/outcome_reporter.h"
#include "panel/control_captions.h"
#include "panel/control_ids.h"
#include "panel/tab_order.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

// The English texts of a language file that lacks the keys.
constexpr DefaultText kFallbacks[] = {
    {"lampOn", "%1: connected"},
    {"lampOff", "%1: not connected"},
    {"versionName", "%1 version"},
    {"statusFieldName", "Command status"},
    {"outcomeName", "Last outcome"},
};

// A caption as a name: no access key, no blanks around it.
std::string AsName(const std::string& caption) {
    std::string name = WithoutMnemonic(caption);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

AccessNames::AccessNames(Session& session, ControlView& view,
                         std::function<void(WindowPart, const std::string&)> namePart)
    : session_(session), view_(view), namePart_(std::move(namePart)) {
    session_.Subscribe(*this);
}

AccessNames::~AccessNames() { session_.Unsubscribe(*this); }

std::string AccessNames::Text(const char* key) const {
    return OrDefault(session_.LanguageText(key), key, kFallbacks);
}

std::string AccessNames::LampName(const std::string& caption, bool on) const {
    return FillText(Text(on ? "lampOn" : "lampOff"), {AsName(caption)});
}

void AccessNames::NameControls() {
    for (int id : TabOrder()) {
        const int label = NamingLabelOf(id);
        if (label == 0) continue;
        std::string name = AsName(view_.Text(label));
        if (id == ids::kEscVersionField || id == ids::kLinkVersionField)
            name = FillText(Text("versionName"), {name});
        view_.SetAccessibleName(id, name);
    }
    view_.SetAccessibleName(ids::kStatusField, Text("statusFieldName"));
}

void AccessNames::NameLamps(bool linkReady, bool escConnected) {
    if (!namePart_) return;
    namePart_(WindowPart::UsbLamp, LampName(view_.Text(ids::kUsbLampLabel), linkReady));
    namePart_(WindowPart::EscLamp, LampName(view_.Text(ids::kEscLampLabel), escConnected));
}

void AccessNames::LanguageChanged(std::uint8_t /*langFlag*/, const PanelShape& /*shape*/) {
    NameControls();
    NameLamps(session_.State().linkReady, session_.State().escConnected);
    if (namePart_) namePart_(WindowPart::OutcomeStrip, Text("outcomeName"));
}

void AccessNames::ParamReplyRead(const ParamReply& read) {
    if (!read.sameSet) NameControls();
}

void AccessNames::ConnectionChanged(bool linkReady, bool escConnected) { NameLamps(linkReady, escConnected); }

}  // namespace quorvex
