#include "app/named_sets_menu.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include "app/presenter/esc_results_text.h"
#include "app/presenter/menu_mnemonics.h"
#include "app/presenter/set_choice_texts.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "base/frames.h"
#include "files/named_sets.h"
#include "files/param_document.h"
#include "panel/control_ids.h"
#include "panel/param_set_panel.h"

namespace quorvex::app {
namespace {

constexpr int kPumpPeriodMs = 30;  // as often as the engine ticks

struct BuiltInText {
    const char* key;
    const char* english;
};
// The texts when the language file lacks them.
constexpr BuiltInText kTexts[] = {
    {"setSave", "Save Set\u2026"},
    {"setApply", "Apply Set\u2026"},
    {"setDelete", "Delete Set"},
    {"setEach", "Write this set to each ESC connected next"},
    {"setName", "Name of the set:"},
    {"setChoose", "Choose a set:"},
    {"setNone", "No sets are saved yet."},
    {"setSaved", "Saved set '%1'."},
    {"setExists", "A set named '%1' exists already. Replace it?"},
    {"setDeleteAsk", "Delete set '%1'?"},
    {"setDeleted", "Deleted set '%1'."},
    {"setOtherKind", "Set '%1' is for ESC kind %2; the connected ESC is kind %3."},
    {"setNoParams", "No whole parameter set is shown: read the ESC first."},
    {"setCount", "%1 ESCs done"},
    {"setCount_one", "%1 ESC done"},
    {"setFailed", "ESC %1 failed"},
    {"setUntouched", "ESC %1 is of kind %2: left untouched."},
    {"setAlready", "ESC %1 already holds the set."},
    {"setWritten", "ESC %1: written and checked."},
    {"setSameEsc", "An ESC answered again with the settings of the last one, so it "
                   "is taken for the same ESC; if it is another one, unplug it for 2 s and plug it "
                   "in again."},
};

std::vector<std::uint8_t> BytesOf(const ParamSet& set, std::int32_t gearingMax) {
    FrameBuffer frame;
    EncodeParamSet(set, gearingMax, frame);
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

}  // namespace

NamedSetsMenu::NamedSetsMenu(QWidget* window, QMenu* fileMenu, Session& session, ControlView& view,
                             QtDialogHost& host, Clock& clock, Outcome outcome)
    : QObject(window), window_(window), session_(session), view_(view), host_(host),
      sequence_(session, clock), outcome_(std::move(outcome)) {
    setObjectName("NamedSetsMenu");
    // Above Exit, which stays the menu's last entry.
    QAction* exit = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().back();
    const auto add = [&](QAction* action) {
        QtControlView::MarkAddedEntry(action);
        fileMenu->insertAction(exit, action);
        return action;
    };
    add(new QAction(this))->setSeparator(true);
    save_ = add(new QAction(this));
    apply_ = add(new QAction(this));
    delete_ = add(new QAction(this));
    each_ = add(new QAction(this));
    add(new QAction(this))->setSeparator(true);
    each_->setCheckable(true);
    save_->setObjectName("SaveSetAction");
    apply_->setObjectName("ApplySetAction");
    delete_->setObjectName("DeleteSetAction");
    each_->setObjectName("EachEscAction");
    connect(save_, &QAction::triggered, this, [this] { SaveSet(); });
    connect(apply_, &QAction::triggered, this, [this] { ApplySet(); });
    connect(delete_, &QAction::triggered, this, [this] { DeleteSet(); });
    connect(each_, &QAction::triggered, this, [this](bool on) { SetEach(on); });
    pump_.setInterval(kPumpPeriodMs);
    connect(&pump_, &QTimer::timeout, this, [this] { Pump(); });
    sequence_.SetListener([this](const EscResult& r) { Told(r); });
    sequence_.SetSameEscListener(
        [this](int) { Say(Text("setSameEsc")); });
    session_.Subscribe(*this);
    ApplyTexts();
}

NamedSetsMenu::~NamedSetsMenu() { session_.Unsubscribe(*this); }

QString NamedSetsMenu::Text(const char* key) const {
    const std::string text = session_.LanguageText(key);
    if (!text.empty()) return QString::fromStdString(text);
    for (const BuiltInText& t : kTexts)
        if (std::string(t.key) == key) return QString::fromUtf8(t.english);
    return QString::fromUtf8(key);
}

QString NamedSetsMenu::CountedText(const char* key, long long count) const {
    const std::string text = session_.Texts().CountText(key, count);
    if (!text.empty()) return QString::fromStdString(text);
    return Text(CountKey(key, count).c_str());
}

void NamedSetsMenu::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void NamedSetsMenu::ApplyTexts() {
    // Access keys apart from those of the File menu's own entries.
    const auto keyed = [this](const char* key, char letter) {
        return QString::fromStdString(WithMnemonic(Text(key).toStdString(), letter));
    };
    save_->setText(keyed("setSave", 'S'));
    apply_->setText(keyed("setApply", 'A'));
    delete_->setText(keyed("setDelete", 'D'));
    const QString count = CountText();
    each_->setText(keyed("setEach", 'W') + (count.isEmpty() ? QString() : " (" + count + ")"));
}

QString NamedSetsMenu::CountText() const {
    if (!sequence_.Running() && sequence_.Results().empty()) return {};
    const int done = sequence_.DoneCount();
    QString text = CountedText("setCount", done).arg(done);
    if (const EscResult* failure = sequence_.FirstFailure())
        text += ", " + Text("setFailed").arg(failure->number);
    return text;
}

std::optional<QString> NamedSetsMenu::Ask(const QString& prompt, const QStringList& choices, bool yesNo) {
    lastChoices_ = choices;
    if (!answers_.empty()) {
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (!answer.given) return std::nullopt;
        return answer.text;
    }
    const QString title = window_->windowTitle();
    if (yesNo) {
        return QMessageBox::question(window_, title, prompt) == QMessageBox::Yes
                   ? std::optional<QString>(QString())
                   : std::nullopt;
    }
    bool ok = false;
    const QString answer = choices.isEmpty()
                               ? QInputDialog::getText(window_, title, prompt, QLineEdit::Normal, {}, &ok)
                               : QInputDialog::getItem(window_, title, prompt, choices, 0, false, &ok);
    return ok ? std::optional<QString>(answer) : std::nullopt;
}

void NamedSetsMenu::Tell(const QString& text) {
    Say(text);
    host_.TellNow(text.toStdString(), MessageIcon::Exclamation);
}

void NamedSetsMenu::Say(const QString& text, const QString& brief) {
    if (outcome_) {
        outcome_(text.toStdString(), brief.toStdString());
    } else {
        view_.SetText(ids::kStatusField, text.toStdString());
    }
}

bool NamedSetsMenu::ShownSet(ParamSet& set) {
    const EngineState& state = session_.State();
    const std::uint8_t kind = state.kind;
    if (!state.escConnected || !state.paramsLoaded || session_.LastParamReply().empty() ||
        ParamReplyLengthFor(kind) == 0 || !PanelShowsParamSet(view_, kind)) {
        Tell(Text("setNoParams"));
        return false;
    }
    // What the panel shows as the bytes the ESC would store, so that the
    // document's items and bytes agree.
    const ParamSet shown = ReadParamSet(view_, kind, session_.LastParamReply(), session_.GearingMax());
    set = DecodeParamSet(session_.Texts(), kind, BytesOf(shown, session_.GearingMax()), session_.GearingMax());
    set.escVersion = session_.EscVersion();
    set.linkVersion = session_.LinkVersion();
    return true;
}

void NamedSetsMenu::SaveSet() {
    ParamSet set;
    if (!ShownSet(set)) return;
    const std::optional<QString> name = Ask(Text("setName"), {}, false);
    if (!name) return;
    const std::string chosen = name->trimmed().toStdString();
    const std::string folder = NamedSetsFolder();
    bool exists = false;
    std::string error;
    const std::string text = ParamDocumentText(set);
    bool saved = SaveNamedSet(folder, chosen, text, false, exists, error);
    if (!saved && exists) {
        if (!Ask(Text("setExists").arg(QString::fromStdString(chosen)), {}, true)) return;
        saved = SaveNamedSet(folder, chosen, text, true, exists, error);
    }
    if (!saved) {
        Tell(QString::fromStdString(error));
        return;
    }
    Say(Text("setSaved").arg(QString::fromStdString(chosen)));
}

std::optional<QString> NamedSetsMenu::ChooseSet(bool readableOnly) {
    QStringList names, choices;
    for (const NamedSetEntry& entry : ListNamedSets(NamedSetsFolder())) {
        if (readableOnly && !entry.readable) continue;
        names << QString::fromStdString(entry.name);
        choices << QString::fromStdString(SetChoiceText(session_.Texts(), entry));
    }
    if (names.isEmpty()) {
        Tell(Text("setNone"));
        return std::nullopt;
    }
    const std::optional<QString> chosen = Ask(Text("setChoose"), choices, false);
    if (!chosen) return std::nullopt;
    const qsizetype at = choices.indexOf(*chosen);
    if (at >= 0) return names[at];
    return names.contains(*chosen) ? chosen : std::nullopt;  // a pre-answer may give the bare name
}

void NamedSetsMenu::ApplySet() {
    const std::optional<QString> name = ChooseSet(true);
    if (!name) return;
    StoredSet stored;
    std::string error;
    if (!ReadNamedSet(NamedSetsFolder(), name->toStdString(), stored, error)) {
        Tell(QString::fromStdString(error));
        return;
    }
    const EngineState& state = session_.State();
    if (state.escConnected && state.paramsLoaded && stored.kind != state.kind) {
        Tell(Text("setOtherKind").arg(*name).arg(stored.kind).arg(state.kind));
        return;
    }
    // Written onto what the ESC holds, by the rule every write of a document
    // follows (the command line's apply too); refusals show themselves.
    session_.SendDocument(stored.document, WriteCommand::ApplySet);
}

void NamedSetsMenu::DeleteSet() {
    const std::optional<QString> name = ChooseSet(false);
    if (!name || !Ask(Text("setDeleteAsk").arg(*name), {}, true)) return;
    std::string error;
    if (!DeleteNamedSet(NamedSetsFolder(), name->toStdString(), error)) {
        Tell(QString::fromStdString(error));
        return;
    }
    Say(Text("setDeleted").arg(*name));
}

void NamedSetsMenu::SetEach(bool on) {
    if (!on) {
        sequence_.Stop();
        pump_.stop();
        each_->setChecked(false);
        ApplyTexts();
        return;
    }
    ParamSet set;
    if (!ShownSet(set)) {
        each_->setChecked(false);
        return;
    }
    const std::vector<std::uint8_t> target = set.reply;
    escLines_.clear();
    sequence_.Start(set.kind,
                    [this, target](const ParamSet& read, ParamSet& toSend, std::string&) {
                        toSend = DecodeParamSet(session_.Texts(), read.kind, target, session_.GearingMax());
                        return true;
                    },
                    false, WriteCommand::SendSetting);
    each_->setChecked(true);
    pump_.start();
    ApplyTexts();
}

void NamedSetsMenu::Told(const EscResult& r) {
    QString line;
    switch (r.outcome) {
    case EscOutcome::Written: line = Text("setWritten").arg(r.number); break;
    case EscOutcome::AlreadySet: line = Text("setAlready").arg(r.number); break;
    case EscOutcome::OtherKind: line = Text("setUntouched").arg(r.number).arg(r.kind); break;
    default: line = Text("setFailed").arg(r.number); break;
    }
    ApplyTexts();
    escLines_.push_back(line.toStdString());
    // The field's room may hold the count.
    Say(QString::fromStdString(EscResultsText(escLines_, CountText().toStdString())), CountText());
}

}  // namespace quorvex::app
