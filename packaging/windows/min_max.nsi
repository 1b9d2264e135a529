; The Windows installer of min_max, built on Linux with NSIS (makensis) by
; packaging/windows/CMakeLists.txt:
;
;   makensis -DVERSION=1.0.0 -DPUBLISHER=... -DCOPYRIGHT=... -DICON=min_max.ico
;            -DPROGRAM=path/to/min_max.exe -DUNINSTALLER=path/to/uninstall.exe
;            -DOUTFILE=min_max-1.0.0-setup.exe min_max.nsi
;
; For every user (/AllUsers, the default for an administrator): min_max.exe
; into Program Files, a Start-menu shortcut for every user and the uninstall
; entry under HKLM. For the current user alone (/CurrentUser, and always
; without administrator rights): into %LOCALAPPDATA%\Programs, with the
; shortcut and the entry the user's own. Interactively a page offers both.
; /S installs without a question; /D=folder (last) chooses the folder.
;
; Over a running min_max.exe it asks to close it (Retry, Cancel); a silent
; install changes nothing then and ends with 2.

!ifndef PROGRAM | UNINSTALLER | OUTFILE
  !error "define PROGRAM (the min_max.exe to install), UNINSTALLER and OUTFILE"
!endif

!include "product.nsh"

OutFile "${OUTFILE}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"

; A mixed-mode installer: the highest rights the user has, every user's
; installation when those are an administrator's.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
; An installation over an earlier one goes where that one is, and in its mode.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
; The uninstaller is a program of its own (uninstall.nsi).
!define MULTIUSER_NOUNINSTALL
; The window's title on that page as on the others (MultiUser's own is
; the title with a space after it).
!define MULTIUSER_INSTALLMODEPAGE_CAPTION ""
!include "MultiUser.nsh"
!include "MUI2.nsh"

!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Var createdFolder  ; the outermost folder this installation makes, or ""

Function .onInit
  ; The machine's entries in the 64-bit view, as the 64-bit program reads them.
  SetRegView 64
  ; A /D= folder stands; the mode's default folder only fills an empty one.
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $R9 "" +2
  StrCpy $INSTDIR $R9
  ${If} ${Silent}
    Call ProgramInUse
    ${If} $R0 = 1
      SetErrorLevel ${EXIT_NOTHING_CHANGED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asked when the folder is chosen, so that Cancel leaves the person on
; that page with nothing changed.
Function DirectoryLeave
  Call AskToCloseProgram
  StrCmp $R0 0 +2
  Abort
FunctionEnd

; The outermost of $INSTDIR and its parents that does not exist yet, or "".
Function FindFolderToCreate
  StrCpy $createdFolder ""
  StrCpy $R1 $INSTDIR
  ${DoWhile} $R1 != ""
    IfFileExists "$R1\*.*" done
    StrCpy $createdFolder $R1
    ${GetParent} $R1 $R1
  ${Loop}
  done:
FunctionEnd

Section "${PRODUCT}"
  ; The program may have been started since the folder was chosen.
  Call AskToCloseProgram
  ${If} $R0 = 1
    SetErrorLevel ${EXIT_NOTHING_CHANGED}
    Abort "${PRODUCT} is still running; nothing was changed."
  ${EndIf}

  ; An earlier installation in the same folder made its folders itself.
  ReadRegStr $R2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R3 SHCTX "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  Call FindFolderToCreate
  ${If} $createdFolder == ""
  ${AndIf} $R2 == $INSTDIR
    StrCpy $createdFolder $R3
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_FILE}" "${PROGRAM}"
  File "/oname=${UNINSTALLER_FILE}" "${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_FILE}" "" "$INSTDIR\${PROGRAM_FILE}" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_FILE}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_FILE}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $createdFolder != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}" "$createdFolder"
  ${Else}
    DeleteRegValue SHCTX "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd
