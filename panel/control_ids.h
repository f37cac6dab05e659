// Numeric ids of the main window's controls, menu commands and timers.  The
// window, panel/ and the tests name controls only by these ids; the core
// below panel/ names parameters by ParamId (params/param_id.h).
#pragma once

namespace quorvex::ids {

// Header band.
constexpr int kLogo = 1026;
constexpr int kVersionGroup = 1053;
constexpr int kEscVersionLabel = 1056;
constexpr int kEscVersionField = 1016;
constexpr int kLinkVersionLabel = 1055;
constexpr int kLinkVersionField = 1017;
constexpr int kStatusGroup = 1052;
constexpr int kLampAnchor = 1011;
constexpr int kUsbLampLabel = 1013;
constexpr int kEscLampLabel = 1014;

// Parameter lists and their caption labels.
constexpr int kMotorTimingLabel = 1035, kMotorTimingList = 1036;
constexpr int kRunModeLabel = 1031, kRunModeList = 1032;
constexpr int kStartAccLabel = 1037, kStartAccList = 1038;
constexpr int kBrakeLabel = 1028, kBrakeList = 1030;
constexpr int kMotorDirLabel = 1059, kMotorDirList = 1060;
constexpr int kBecLabel = 1096, kBecList = 1061;
constexpr int kDragBrakeLabel = 1033, kDragBrakeList = 1034;
constexpr int kThrottleLimitLabel = 1041, kThrottleLimitList = 1042;
constexpr int kNeutralLabel = 1044, kNeutralList = 1045;
constexpr int kCutoffLabel = 1027, kCutoffList = 1029;
constexpr int kThrottlePercentLabel = 1039, kThrottlePercentList = 1040;
constexpr int kBattTypeLabel = 1094, kBattTypeList = 1095;  // the list's text can be typed into
constexpr int kAdvancedGroup = 1054;
constexpr int kTurboTimingLabel = 1046, kTurboTimingList = 1047;
constexpr int kBoostRpmLabel = 1048, kBoostRpmList = 1049;
constexpr int kTurboDelayLabel = 1050, kTurboDelayList = 1051;

// Number fields: speed, gearing calculator, end points.
constexpr int kSpeedField = 1092;
constexpr int kCellsLabel = 1077, kCellsField = 1074, kCellsSpin = 1075;
constexpr int kPoleLabel = 1082, kPoleField = 1081, kPoleSpin = 1080;
constexpr int kKvLabel = 1064, kKvField = 1079, kKvSpin = 1090;
constexpr int kGearLabel = 1083, kGearField = 1084, kGearSpin = 1087;
constexpr int kPinionLabel = 1093, kPinionField = 1089, kPinionSpin = 1088;
constexpr int kLowEndField = 1100, kLowEndSpin = 1101;
constexpr int kHighEndField = 1102, kHighEndSpin = 1103;

// Command band.
constexpr int kCommandGroup = 1057;
constexpr int kReadButton = 1020;
constexpr int kSendButton = 1018;
constexpr int kUpdateButton = 1019;
constexpr int kProgressBar = 1023;
constexpr int kStatusField = 1025;
constexpr int kPercentLabel = 1024;
constexpr int kLinkUpdateButton = 1021;  // hidden, never shown

// Menu and toolbar commands.
constexpr int kCmdExportData = 32771;
constexpr int kCmdImportData = 32772;
constexpr int kCmdEnglish = 32773;
constexpr int kCmdChinese = 32774;
constexpr int kCmdRestore = 32777;
constexpr int kCmdHelp = 32779;
constexpr int kCmdAbout = 32780;
constexpr int kCmdExit = 32787;
// Added to the Operation menu: both write a kept set back, as Send Setting writes.
constexpr int kCmdUndo = 32790;
constexpr int kCmdHistory = 32791;
// Added to the File menu: the named sets and the run over each ESC connected next.
constexpr int kCmdSaveSet = 32792;
constexpr int kCmdApplySet = 32793;
constexpr int kCmdDeleteSet = 32794;
constexpr int kCmdEachEsc = 32795;
// Added to the Help menu.
constexpr int kCmdSaveReport = 32796;

}  // namespace quorvex::ids
