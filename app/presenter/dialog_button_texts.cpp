#include "app/presenter/dialog_button_texts.h"

#include "i18n/default_texts.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"dialogOk", "OK"},
    {"dialogCancel", "Cancel"},
};

}  // namespace

DialogButtonTexts DialogButtonTextsOf(const LanguageFile& texts) {
    return {OrDefault(texts.Text("dialogOk"), "dialogOk", kDefaults),
            OrDefault(texts.Text("dialogCancel"), "dialogCancel", kDefaults)};
}

}  // namespace quorvex
