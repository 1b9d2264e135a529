; The uninstaller of min_max (uninstall.exe in the installation folder), a
; program of its own rather than the one NSIS writes from the installer, so
; that it describes itself as the uninstaller, and so that a silent
; uninstall over a running program can say so with its exit code:
;
;   makensis -DVERSION=... -DPUBLISHER=... -DCOPYRIGHT=... -DICON=min_max.ico
;            -DSIDEBAR=sidebar.bmp -DOUTFILE=uninstall.exe uninstall.nsi
;
; It removes what the installer put in place: min_max.exe, the Start-menu
; shortcut and the uninstall entry of the installation whose folder it is
; in (every user's or the current user's, as the entry under HKLM or HKCU
; names that folder), the folder once it is empty, and the parents that
; the installation made for a /D= path once they are empty. Never a folder
; with a user's own files in it.
;
; It runs from the installation folder and does the work there itself, so
; that its exit code tells what happened: 0 once it has uninstalled, 1 when
; the person cancelled, 2 when min_max.exe was running (a silent uninstall
; then changes nothing; interactively it asks to close it, Retry or Cancel,
; once the person has chosen to uninstall), 3 when the installation is
; every user's and the user is not an administrator.
;
; A program cannot delete its own file while it runs. So at the end (once
; the wizard has closed) it leaves a copy of itself in a folder of its own
; in %TEMP%, with the folders to remove beside it in cleanup.txt, started
; by the command interpreter as "start /wait" with "/cleanup=<its process
; id>": the copy waits for this process to end, deletes uninstall.exe and
; the folders that are then empty, and ends; the command interpreter,
; which outlives it, then removes the copy's folder. Nothing waits for a
; reboot (only where no copy can be made or started), and nothing needs
; rights that a user who is not an administrator lacks. A cancelled
; uninstall copies nothing.

!ifndef OUTFILE
  !error "define OUTFILE"
!endif

!include "product.nsh"

OutFile "${OUTFILE}"
Caption "${PRODUCT} Uninstall"
${VERSION_KEY} "FileDescription" "${PRODUCT} uninstaller"
${VERSION_KEY} "InternalName" "uninstall"
${VERSION_KEY} "OriginalFilename" "${UNINSTALLER_FILE}"
; An installation for every user is the administrators' to remove.
RequestExecutionLevel highest

!define MUI_ABORTWARNING_TEXT "Are you sure you want to quit the ${PRODUCT} uninstaller?"
!include "MUI2.nsh"
!include "TextFunc.nsh"

!define MUI_WELCOMEPAGE_TITLE "Uninstall ${PRODUCT}"
!define MUI_WELCOMEPAGE_TEXT "This removes ${PRODUCT} from $INSTDIR, its Start-menu shortcut and its entry under Apps. Files of your own in that folder stay.$\r$\n$\r$\nClose ${PRODUCT} before you continue.$\r$\n$\r$\nClick Uninstall to continue."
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

!define CREATE_NO_WINDOW 0x08000000
!define CLEANUP_FILE "cleanup.txt"

Var registered  ; the uninstall entry's root: HKLM, HKCU, or "" when none names this folder
Var uninstalled  ; 1 once the section has done its work in the wizard
Var createdFolder  ; the outermost folder the installation made, or ""

Function .onInit
  SetRegView 64
  ${GetParameters} $R8
  ClearErrors
  ${GetOptions} $R8 "/cleanup=" $R9
  ${IfNot} ${Errors}
    Call Cleanup
  ${EndIf}
  StrCpy $INSTDIR $EXEDIR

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
      SetErrorLevel ${EXIT_REFUSED}
      Quit
    ${EndIf}
  ${Else}
    StrCpy $registered ""
  ${EndIf}
  ${If} ${Silent}
    Push $INSTDIR
    Call ProgramInUse
    ${If} $R0 = 1
      SetErrorLevel ${EXIT_NOTHING_CHANGED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asked when the person has chosen to uninstall, so that Cancel leaves
; them on the first page with nothing changed.
Function WelcomeLeave
  Push $INSTDIR
  Call AskToCloseProgram
  StrCmp $R0 0 +2
  Abort
FunctionEnd

; The copy's work, started as "uninstall.exe /S /cleanup=<process id>"
; beside cleanup.txt (the installation folder, then the outermost folder
; the installation made or an empty line, in UTF-16): waits for that process (the uninstaller in the folder) to end, deletes
; its file, the folder once empty and the parents that the installation
; made for it once they are empty.
Function Cleanup
  FileOpen $R2 "$EXEDIR\${CLEANUP_FILE}" r
  FileReadUTF16LE $R2 $R1
  FileReadUTF16LE $R2 $R3
  FileClose $R2
  ${TrimNewLines} $R1 $INSTDIR
  ${TrimNewLines} $R3 $R3
  ${If} $INSTDIR == ""
    Quit
  ${EndIf}
  System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i $R9) p .R1'
  ${If} $R1 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p R1, i 60000) i .R2'
    System::Call 'kernel32::CloseHandle(p R1)'
  ${EndIf}
  ; A process may still hold its file for a moment after it has ended.
  StrCpy $R4 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER_FILE}"
    ${IfNot} ${Errors}
    ${OrIfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_FILE}"
      ${Break}
    ${EndIf}
    IntOp $R4 $R4 + 1
    ${IfThen} $R4 >= 50 ${|} ${Break} ${|}
    Sleep 100
  ${Loop}
  !insertmacro RemoveFolderAndMadeParents "$INSTDIR" "$R3"
  SetErrorLevel 0
  Quit
FunctionEnd

; Leaves the rest to a copy of this program in a new folder in %TEMP%
; (see the top), removed with that folder once the copy has ended. Where no copy can start,
; Windows deletes what is left when it next starts.
Function StartCleanup
  GetTempFileName $R5
  Delete $R5
  CreateDirectory $R5
  ; Windows' own calls rather than CopyFiles and ExecShell, which go through
  ; the shell and its windows, and the wizard's has closed by now.
  System::Call 'kernel32::CopyFileW(t "$EXEPATH", t "$R5\${UNINSTALLER_FILE}", i 1) i .R6'
  ${If} $R6 <> 0
    System::Call 'kernel32::GetCurrentProcessId() i .R1'
    ; The folders beside the copy rather than on the command interpreter's
    ; line, where a name with "%" or letters outside its code page would
    ; not survive.
    FileOpen $R2 "$R5\${CLEANUP_FILE}" w
    FileWriteUTF16LE /BOM $R2 "$INSTDIR$\n$createdFolder$\n"
    FileClose $R2
    ; The copy's folder by its name (ASCII: nsXXXX.tmp) in the working
    ; folder %TEMP%, whose path may have letters the line would lose too.
    ${GetFileName} $R5 $R4
    StrCpy $R9 '"$SYSDIR\cmd.exe" /d /c "start "" /wait "$R4\${UNINSTALLER_FILE}" /S /cleanup=$R1 & rd /s /q "$R4""'
    System::Alloc 104  ; STARTUPINFOW, its size first
    Pop $R7
    System::Call '*$R7(i 104)'
    System::Alloc 24  ; PROCESS_INFORMATION
    Pop $R8
    ; Without a console window; the working folder is neither folder to remove.
    System::Call 'kernel32::CreateProcessW(p 0, t R9, p 0, p 0, i 0, i ${CREATE_NO_WINDOW}, p 0, t "$TEMP", p R7, p R8) i .R6'
    ${If} $R6 <> 0
      System::Call '*$R8(p .R1, p .R2)'
      System::Call 'kernel32::CloseHandle(p R1)'
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
    System::Free $R7
    System::Free $R8
  ${EndIf}
  ${If} $R6 = 0
    RMDir /r $R5
    Delete /REBOOTOK "$INSTDIR\${UNINSTALLER_FILE}"
    RMDir /REBOOTOK "$INSTDIR"
    SetRebootFlag false
  ${EndIf}
FunctionEnd

Section
  ; The program may have been started since.
  Push $INSTDIR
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
  StrCpy $createdFolder $R3
  SetErrorLevel 0
  ; Interactively once the wizard has closed, so the copy does not wait
  ; on the Finish page.
  ${If} ${Silent}
    Call StartCleanup
  ${Else}
    StrCpy $uninstalled 1
  ${EndIf}
SectionEnd

Function .onGUIEnd
  ${If} $uninstalled = 1
    Call StartCleanup
  ${EndIf}
FunctionEnd
