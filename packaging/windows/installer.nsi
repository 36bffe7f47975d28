; Installer of Tidewell for 64-bit Windows: for the current user (no
; administrator rights, under %LOCALAPPDATA%\Programs) or for all users
; (Program Files), a Start-menu entry, an entry in the system's list of
; programs and an uninstaller. The uninstaller removes the program and the
; uninstalling user's font cache (%LOCALAPPDATA%\Tidewell\fonts); the user's
; settings and diary in %APPDATA%\Tidewell go only when the user ticks that
; choice (unticked at first) or gives /RemoveUserData.
; Neither installs nor uninstalls while the program runs: the program holds
; the named mutex "Tidewell.Running" (src/platform) as long as it runs.
;
; Built by the CMake target "installer"; it defines VERSION, PROGRAM (the
; stripped tidewell.exe), ICON, LICENCE (the licence page's text: the
; program's licence and those of the works inside it), OUTFILE and, to sign
; the uninstaller and the installer, SIGN (a command that signs the file
; named after it in place):
;   makensis -DVERSION=1.0.0 -DPROGRAM=... -DICON=... -DLICENCE=... -DOUTFILE=... [-DSIGN=...] installer.nsi
; Silent use: setup.exe /S /CurrentUser | /AllUsers [/D=folder]
;             uninstall.exe /S /CurrentUser | /AllUsers [/RemoveUserData]

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define APP "Tidewell"
; The mutex the running program holds, in the session and across sessions.
!define RUNNING_MUTEX "Tidewell.Running"

!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"' = 0
  !finalize '${SIGN} "%1"' = 0
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

; Per user or for all users, chosen on a page or with /CurrentUser or
; /AllUsers; the uninstaller is told the mode it was installed in.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\${APP}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tidewell.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
; NSIS has no Croatian texts for the page that chooses the users.
!define MULTIUSER_TEXT_INSTALLMODE_TITLE "Odabir korisnika"
!define MULTIUSER_TEXT_INSTALLMODE_SUBTITLE "Odaberite za koje korisnike želite instalirati $(^NameDA)."
!define MULTIUSER_INNERTEXT_INSTALLMODE_TOP "Odaberite želite li instalirati $(^NameDA) samo za sebe ili za sve korisnike ovog računala. $(^ClickNext)"
!define MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS "Instaliraj za sve korisnike ovog računala"
!define MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER "Instaliraj samo za mene"
!insertmacro MUI_LANGUAGE "Croatian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 The Tidewell developers"

LangString RUNNING ${LANG_ENGLISH} "Tidewell is running. Close Tidewell and choose Retry, or Cancel."
LangString RUNNING ${LANG_CROATIAN} "Tidewell je pokrenut. Zatvorite Tidewell i odaberite Pokušaj ponovo ili Odustani."
LangString UN_PROGRAM ${LANG_ENGLISH} "Tidewell"
LangString UN_PROGRAM ${LANG_CROATIAN} "Tidewell"
LangString UN_USER_DATA ${LANG_ENGLISH} "My settings and diary"
LangString UN_USER_DATA ${LANG_CROATIAN} "Moje postavke i dnevnik"

; Waits while the program runs: the user closes it and retries, or cancels;
; silently, the installer or uninstaller ends at once (exit status 2).
; Sets $1 to 1 when the mutex exists: it opens, or it is another user's
; and access to it is denied (ERROR_ACCESS_DENIED, 5).
!macro RUNNING_MUTEX_OPEN NAME
  ; SYNCHRONIZE access is enough to find it.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAME}") p.r3 ?e'
  Pop $4
  ${If} "$3" != "0"
    System::Call 'kernel32::CloseHandle(p r3)'
    StrCpy $1 1
  ${ElseIf} $4 = 5
    StrCpy $1 1
  ${EndIf}
!macroend
!macro WAIT_UNTIL_NOT_RUNNING
  ${Do}
    StrCpy $1 0
    !insertmacro RUNNING_MUTEX_OPEN "Local\${RUNNING_MUTEX}"
    !insertmacro RUNNING_MUTEX_OPEN "Global\${RUNNING_MUTEX}"
    ${If} $1 == 0
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDCANCEL`
      Abort
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
  !insertmacro WAIT_UNTIL_NOT_RUNNING
FunctionEnd


Section "Tidewell"
  SetOutPath "$INSTDIR"
  File "/oname=tidewell.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\tidewell.exe" "" "$INSTDIR\tidewell.exe" 0

  ; SHCTX is HKCU for the current user, HKLM for all users.
  WriteRegStr SHCTX "Software\${APP}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "Software\${APP}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tidewell.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there. The settings folder (%APPDATA%\Tidewell)
; belongs to the user and stays, so a reinstall finds every tank and mix,
; unless the user chooses the next section.
Section "un.$(UN_PROGRAM)" SEC_UN_PROGRAM
  SectionIn RO
  Delete "$INSTDIR\tidewell.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\${APP}"
  ; The fonts the program keeps rasterised for the user who uninstalls (a
  ; cache, made again by the next start). Last, since the context also
  ; decides what SHCTX above means.
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\${APP}\fonts"
  RMDir "$LOCALAPPDATA\${APP}"
SectionEnd

; Offered unticked: the uninstalling user's settings file and diary, with
; the folder they are in.
Section /o "un.$(UN_USER_DATA)" SEC_UN_USER_DATA
  SetShellVarContext current
  RMDir /r "$APPDATA\${APP}"
SectionEnd

; After the sections, whose numbers it uses.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  !insertmacro WAIT_UNTIL_NOT_RUNNING
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RemoveUserData" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SEC_UN_USER_DATA} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
