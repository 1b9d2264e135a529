; The uninstaller of min_max (uninstall.exe in the installation folder), a
; program of its own rather than the one NSIS writes from the installer, so
; that it describes itself as the uninstaller, and so that a silent
; uninstall over a running program can say so with its exit code:
;
;   makensis -DVERSION=... -DPUBLISHER=... -DCOPYRIGHT=... -DICON=min_max.ico
;            -DOUTFILE=uninstall.exe uninstall.nsi
;
; It removes what the installer put in place: min_max.exe, the Start-menu
; shortcut and the uninstall entry of the installation whose folder it is
; in (every user's or the current user's, as the entry under HKLM or HKCU
; names that folder), the folder once it is empty, and the parents that
; the installation made for a /D= path once they are empty. Never a folder
; with a user's own files in it.
;
; A program cannot delete its own file while it runs, so the uninstaller
; started from the folder copies itself to the temporary folder and lets
; the copy do the work (as NSIS's own uninstallers do), started with
; "/worker=<installation folder>" as its last argument. Before that, a
; silent uninstall (/S) with min_max.exe running changes nothing and ends
; with 2; interactively the copy asks to close the program (Retry, Cancel)
; when the person has chosen to uninstall.

!ifndef OUTFILE
  !error "define OUTFILE"
!endif

!include "product.nsh"

OutFile "${OUTFILE}"
Caption "${PRODUCT} Uninstall"
VIAddVersionKey "FileDescription" "${PRODUCT} uninstaller"
VIAddVersionKey "OriginalFilename" "${UNINSTALLER_FILE}"
; An installation for every user is the administrators' to remove.
RequestExecutionLevel highest

!define MUI_ABORTWARNING_TEXT "Are you sure you want to quit the ${PRODUCT} uninstaller?"
!include "MUI2.nsh"

!define MUI_WELCOMEPAGE_TITLE "Uninstall ${PRODUCT}"
!define MUI_WELCOMEPAGE_TEXT "This removes ${PRODUCT} from $INSTDIR, its Start-menu shortcut and its entry under Apps.$\r$\n$\r$\nClose ${PRODUCT} before you continue.$\r$\n$\r$\n$_CLICK"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE WelcomeLeave
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Uninstalling"
!define MUI_PAGE_HEADER_SUBTEXT "Please wait while ${PRODUCT} is being removed."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Uninstallation complete"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${PRODUCT} has been removed."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Uninstallation aborted"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Nothing was removed."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${PRODUCT} has been uninstalled"
!define MUI_FINISHPAGE_TEXT "${PRODUCT} has been removed from your computer.$\r$\n$\r$\nClick Finish to close this wizard."
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"
; The last button before the work starts.
InstallButtonText "&Uninstall"

Var registered  ; the uninstall entry's root: HKLM, HKCU, or "" when none names this folder

Function .onInit
  SetRegView 64
  ${GetParameters} $R8
  ClearErrors
  ${GetOptions} $R8 "/worker=" $R9
  ${If} ${Errors}
    Call StartWorker
  ${EndIf}
  StrCpy $INSTDIR $R9

  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == $INSTDIR
    StrCpy $registered HKCU
    SetShellVarContext current
  ${ElseIf} $R2 == $INSTDIR
    StrCpy $registered HKLM
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $R3
    ${If} $R3 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for every user of this computer; removing it takes an administrator." /SD IDOK
      SetErrorLevel ${EXIT_NOTHING_CHANGED}
      Quit
    ${EndIf}
  ${Else}
    StrCpy $registered ""
  ${EndIf}
FunctionEnd

; Run from the installation folder: hands the work to a copy of this
; program in the temporary folder and ends.
Function StartWorker
  StrCpy $INSTDIR $EXEDIR
  ${If} ${Silent}
    Call ProgramInUse
    ${If} $R0 = 1
      SetErrorLevel ${EXIT_NOTHING_CHANGED}
      Quit
    ${EndIf}
  ${EndIf}
  ; One place, so each run clears what an earlier one left there.
  StrCpy $R5 "$TEMP\~${PRODUCT}-uninstall.tmp"
  Delete "$R5\${UNINSTALLER_FILE}"
  CreateDirectory "$R5"
  ClearErrors
  CopyFiles /SILENT "$EXEPATH" "$R5\${UNINSTALLER_FILE}"
  ${IfNot} ${Errors}
    StrCpy $R6 ""
    ${If} ${Silent}
      StrCpy $R6 "/S "
    ${EndIf}
    Exec '"$R5\${UNINSTALLER_FILE}" $R6/worker=$INSTDIR'
  ${EndIf}
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The uninstaller could not start from $R5." /SD IDOK
    SetErrorLevel ${EXIT_NOTHING_CHANGED}
    Quit
  ${EndIf}
  SetErrorLevel 0
  Quit
FunctionEnd

; Asked when the person has chosen to uninstall, so that Cancel leaves
; them on the first page with nothing changed.
Function WelcomeLeave
  Call AskToCloseProgram
  StrCmp $R0 0 +2
  Abort
FunctionEnd

; The file the uninstaller was started from, once that program has ended.
Function DeleteStartedUninstaller
  StrCpy $R4 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER_FILE}"
    ${IfNot} ${Errors}
    ${OrIfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_FILE}"
      Return
    ${EndIf}
    IntOp $R4 $R4 + 1
    ${If} $R4 >= 200
      Return
    ${EndIf}
    Sleep 50
  ${Loop}
FunctionEnd

Section
  ; The program may have been started since.
  Call AskToCloseProgram
  ${If} $R0 = 1
    SetErrorLevel ${EXIT_NOTHING_CHANGED}
    Abort "${PRODUCT} is still running; nothing was removed."
  ${EndIf}
  ; The one step that a program started in between can still refuse:
  ; first, so that nothing else has gone when it does.
  ClearErrors
  Delete "$INSTDIR\${PROGRAM_FILE}"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_NOTHING_CHANGED}
    Abort "${PRODUCT} is still running; nothing was removed."
  ${EndIf}

  StrCpy $R3 ""
  ${If} $registered != ""
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    ReadRegStr $R3 SHCTX "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  Call DeleteStartedUninstaller
  RMDir "$INSTDIR"

  ; The parents made for this folder, inside out, while they are empty.
  ; (Only a folder that holds this one: its path and a "\" begin this one's.)
  StrLen $R4 $R3
  StrCpy $R5 $INSTDIR $R4
  StrCpy $R7 $INSTDIR 1 $R4
  ${If} $R7 != "\"
    StrCpy $R5 ""
  ${EndIf}
  ${If} $R4 > 0
  ${AndIf} $R5 == $R3
    StrCpy $R6 $INSTDIR
    ${DoWhile} $R6 != $R3
      ${GetParent} $R6 $R6
      ${IfThen} $R6 == "" ${|} ${Break} ${|}
      RMDir "$R6"
    ${Loop}
  ${EndIf}

  ; This copy goes when Windows next starts, where it may say so.
  Delete /REBOOTOK "$EXEPATH"
  SetRebootFlag false
SectionEnd
