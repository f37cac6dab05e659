#include "app/named_sets_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "app/presenter/named_set_texts.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"

namespace quorvex::app {
namespace {

constexpr int kPumpPeriodMs = 30;  // as often as the engine ticks

OutcomeSink SinkOr(OutcomeSink outcome, ControlView& view) {
    if (outcome) return outcome;
    return [&view](const std::string& text, const std::string&) { view.SetText(ids::kStatusField, text); };
}

}  // namespace

NamedSetsMenu::NamedSetsMenu(QWidget* window, QMenu* fileMenu, Session& session, ControlView& view,
                             QtDialogHost& host, Clock& clock, OutcomeSink outcome)
    : QObject(window), session_(session), prompts_(window, host),
      commands_(session, view, prompts_, std::string(), SinkOr(outcome, view)),
      each_(session, clock, view, prompts_, SinkOr(outcome, view)) {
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
    eachAction_ = add(new QAction(this));
    add(new QAction(this))->setSeparator(true);
    eachAction_->setCheckable(true);
    save_->setObjectName("SaveSetAction");
    apply_->setObjectName("ApplySetAction");
    delete_->setObjectName("DeleteSetAction");
    eachAction_->setObjectName("EachEscAction");
    save_->setData(ids::kCmdSaveSet);
    apply_->setData(ids::kCmdApplySet);
    delete_->setData(ids::kCmdDeleteSet);
    eachAction_->setData(ids::kCmdEachEsc);
    connect(save_, &QAction::triggered, this, [this] { SaveSet(); });
    connect(apply_, &QAction::triggered, this, [this] { ApplySet(); });
    connect(delete_, &QAction::triggered, this, [this] { DeleteSet(); });
    connect(eachAction_, &QAction::triggered, this, [this](bool on) { SetEach(on); });
    pump_.setInterval(kPumpPeriodMs);
    connect(&pump_, &QTimer::timeout, this, [this] { Pump(); });
    each_.SetChanged([this] { ApplyTexts(); });
    session_.Subscribe(*this);
    ApplyTexts();
}

NamedSetsMenu::~NamedSetsMenu() { session_.Unsubscribe(*this); }

void NamedSetsMenu::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void NamedSetsMenu::ApplyTexts() {
    const NamedSetsCaptions captions = NamedSetsCaptionsOf(session_.Texts(), each_.CountText());
    save_->setText(QString::fromStdString(captions.save));
    apply_->setText(QString::fromStdString(captions.apply));
    delete_->setText(QString::fromStdString(captions.remove));
    eachAction_->setText(QString::fromStdString(captions.each));
}

void NamedSetsMenu::SetEach(bool on) {
    const bool running = each_.Turn(on);
    eachAction_->setChecked(running);
    if (running) {
        pump_.start();
    } else {
        pump_.stop();
    }
}

QStringList NamedSetsMenu::LastChoices() const {
    QStringList choices;
    for (const std::string& choice : commands_.LastChoices()) choices << QString::fromStdString(choice);
    return choices;
}

}  // namespace quorvex::app
