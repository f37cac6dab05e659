// The window's side of a Session: paints what the session reports on the
// panel's controls (texts, layout, lists, progress, language) and turns the
// panel's contents into the values the session's commands take.  Written
// against ControlView only, so that the Qt dialog runs it over its widgets
// and the tests over a PanelModel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/presenter/import_texts.h"
#include "panel/control_view.h"
#include "panel/gearing_panel.h"
#include "panel/param_codec_panel.h"
#include "params/gearing.h"
#include "params/param_codec.h"
#include "protocol/command_table.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

namespace quorvex {

class WindowPresenter final : public SessionEvents {
public:
    // Subscribes to session, which must outlive the presenter.
    WindowPresenter(Session& session, ControlView& view);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // --- The window's commands that need the panel's contents.
    // Send Setting: the panel's set written; values the user left as the last
    // read showed them go out as the bytes read.  Refused (NoParamSet) while
    // the panel shows no whole set, or while a parameter of the ESC's kind
    // stands in a control the panel hides or greys.
    CommandResult SendSetting();
    // Export Data: asks for a file and saves the panel's list positions.
    void ExportData();
    // The same to exactly path, without the dialog and the connection check.
    bool ExportParamsTo(const std::string& path, std::string& error);
    // A click on spin button spinId, direction +1 (up) or -1 (down); the
    // session learns the calculator's new maximum.
    void SpinClick(int spinId, int direction);
    // Speed-field colour rule: true (red) when its value exceeds the maximum.
    bool SpeedFieldAlert() const { return gearing_.SpeedFieldAlert(view_); }
    const GearingCalculator& Gearing() const { return gearing_; }
    // The words for a speed in the field that the ESC would store as another
    // value (the ratio holds only some); "" when it is stored as typed, is
    // above the maximum (the field says so in red), not a number or not shown.
    std::string SpeedStoredAsText() const;
    // How many lists the last imported file set to another position.
    int LastImportChanges() const { return importChanges_; }
    // The lists the last imported file left empty (a position they lack).
    const std::vector<EmptiedListShown>& LastImportEmptied() const { return importEmptied_; }

    // --- Unsent changes: the bytes the panel would send differ from the
    // set last read onto it.
    bool HasUnsentChanges() const;
    // What to ask before the window closes; "" when nothing would be lost.
    std::string CloseQuestion() const;
    // What to ask before a switch to lang (0 English, 1 Chinese); "" when the
    // new texts keep every unsent value (the lists keep their positions).
    std::string LanguageQuestion(std::uint8_t lang) const;

    // --- SessionEvents.
    void StatusChanged(const std::string& text) override;
    void LinkVersionRead(const std::string& text) override;
    void EscVersionRead(const std::string& text) override;
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void GearingReset(std::int32_t max) override;
    void ParamReplyRead(const ParamReply& read) override;
    void ParamPanelEnabled(bool enabled) override;
    void ParamListsEmptied(std::uint8_t kind) override;
    void ParamSetSent(const ParamSet& set) override;
    void ParamFileImported(const ParamFile& file, const PanelShape& shape) override;
    void ProgressShown(std::int32_t sent, std::int32_t total) override;
    void ProgressHidden() override;

private:
    // List positions and field texts of the panel, to be put back after a refill.
    struct PanelValuesShown {
        std::vector<std::pair<int, int>> lists;            // list, position
        std::vector<std::pair<int, std::string>> fields;   // field, text
    };
    PanelValuesShown CaptureShown() const;
    // Positions the refilled lists still have, and the field texts.
    void RestoreShown(const PanelValuesShown& shown);

    Session& session_;
    ControlView& view_;
    GearingCalculator gearing_;
    int recordedBottom_ = 0;  // window bottom edge recorded by the first layout pass
    // What the panel showed after the last reply put on it; cleared when a
    // write empties the lists.  Values still showing it go out as read.
    PanelRead panelRead_;
    int importChanges_ = 0;
    std::vector<EmptiedListShown> importEmptied_;
    bool languageShown_ = false;  // the first language pass is the start, not a switch
    // The read a language switch starts refills the lists: when it finds the
    // set the panel was read from, the panel keeps what it showed.
    bool keepOnNextReply_ = false;
    bool barShown_ = false;
    int barWidth_ = 0;  // client width of the progress bar, measured when it is shown
};

// The command a window control or menu entry runs (control_ids.h); none for
// the controls the table does not govern (help, about, exit, ...).
std::optional<UserCommand> CommandOfControl(int id);

}  // namespace quorvex
