; The Windows installer, quorvex-setup-VERSION.exe, made by makensis from the
; files a cross build installs (cmake/make_windows_installer.cmake passes
; VERSION, VERSION4, PUBLISHER, OUTFILE, FILES, SIZE_KB, WINDOW and ICON).
;
; Per user, without administrator rights: into %LOCALAPPDATA%\Programs\Quorvex,
; a Start-menu entry of the user's own, and the uninstaller registered under
; HKCU.  The link box is a HID device that needs no driver, so nothing of the
; tool has to be installed for the whole machine.
;   quorvex-setup-VERSION.exe /S /D=C:\Tools\Quorvex    silent, into a folder of choice
;   uninstall.exe /S                                     silent removal
; The uninstaller removes what the installer put there, file by file, and
; each folder only when it is left empty: the user's history, sets, backups
; and language copy (%APPDATA%\quorvex, %LOCALAPPDATA%\quorvex) stay, and so
; does anything the user put into the install folder.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvex"
!define SHORTCUT "$SMPROGRAMS\Quorvex.lnk"

Name "Quorvex ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quorvex"
; An upgrade goes where the earlier version is, unless /D names a folder.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quorvex ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "Quorvex"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Quorvex ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef WINDOW
  !define MUI_FINISHPAGE_RUN "$INSTDIR\bin\quorvex.exe"
!endif
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(KeptData)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the language of Windows, as the tool does its two.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
LangString KeptData ${LANG_ENGLISH} "Quorvex will be removed from the folder below. Your history, saved sets, update backups and language choice (in %APPDATA%\quorvex and %LOCALAPPDATA%\quorvex) are kept."
LangString KeptData ${LANG_SIMPCHINESE} "将从下面的文件夹中删除 Quorvex。您的历史记录、已保存的参数组、升级备份和语言选择（位于 %APPDATA%\quorvex 和 %LOCALAPPDATA%\quorvex）将被保留。"

LangString ProgramRunning ${LANG_ENGLISH} "Quorvex is running from $R0. Close it (the window and any quorvex-cli), then choose Retry."
LangString ProgramRunning ${LANG_SIMPCHINESE} "Quorvex 正在从 $R0 运行。请关闭它（窗口和所有 quorvex-cli），然后选择“重试”。"

; A running program can be neither replaced nor removed, and an installation
; half replaced is worse than none: while a program of the installation in
; the folder on the stack runs (its file cannot be opened for writing), the
; user is asked to close it; silently, or on Cancel, nothing is changed and
; the exit code is 2.
!macro QuorvexProgramsClosedFunction un
Function ${un}ProgramsClosed
  Exch $R0
  Push $R1
  Push $R2
  retry:
  StrCpy $R2 ""
  !insertmacro QuorvexCheckClosed "$R0\bin\quorvex.exe"
  !insertmacro QuorvexCheckClosed "$R0\bin\quorvex-cli.exe"
  ${If} $R2 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
; Sets $R2 when FILE exists and cannot be opened for writing.
!macro QuorvexCheckClosed FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $R1 "${FILE}" a
    ${If} ${Errors}
      StrCpy $R2 "${FILE}"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend
!insertmacro QuorvexProgramsClosedFunction ""
!insertmacro QuorvexProgramsClosedFunction "un."

Section
  SetShellVarContext current
  SetRegView 64
  Push $INSTDIR
  Call ProgramsClosed
  ; An earlier version, wherever it lies, is removed by its own uninstaller
  ; (which knows its files and keeps the user's data), so that no file the
  ; new version no longer has stays behind.  _?= runs it in place and waits.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    Push $0
    Call ProgramsClosed
    DetailPrint "Removing the earlier version from $0"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !insertmacro QuorvexInstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

!ifdef WINDOW
  ; The shortcut starts the window in its own folder.
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\bin\quorvex.exe" "" "$INSTDIR\bin\quorvex.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\quorvex.exe"
!endif
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvex"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section Uninstall
  SetShellVarContext current
  SetRegView 64
  Push $INSTDIR
  Call un.ProgramsClosed
  Delete "${SHORTCUT}"
  !insertmacro QuorvexUninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
