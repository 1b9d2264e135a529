; The Windows installer of min_max, built on Linux with NSIS (makensis) by
; make_installer.sh:
;
;   makensis -DVERSION=1.0.0 -DPUBLISHER=... -DCOPYRIGHT=... -DICON=min_max.ico
;            -DSIDEBAR=sidebar.bmp -DPROGRAM=path/to/min_max.exe -DUNINSTALLER=path/to/uninstall.exe
;            -DOUTFILE=min_max-1.0.0-setup.exe min_max.nsi
;
; For every user (/AllUsers, the default for an administrator): min_max.exe
; into Program Files, a Start-menu shortcut for every user and the uninstall
; entry under HKLM. For the current user alone (/CurrentUser, and always
; without administrator rights): into %LOCALAPPDATA%\Programs, with the
; shortcut and the entry the user's own. Interactively a page offers both.
; /S installs without a question; /D=folder (last) chooses the folder.
;
; One installation per computer and user: an installation over an earlier
; one in the same folder and mode replaces it in place; one into another
; folder, or in the other mode, moves it: the earlier copy's program,
; uninstaller, shortcut and entry go (the folder too, and the parents it
; made, once empty: files of the user's own stay). Interactively the folder
; page says so first. A later version installed already is not replaced
; silently: a silent run ends with 3, and interactively a question whose
; default is No. Nor is every user's installation moved by a user who is
; not an administrator (3 too).
;
; Over a running min_max.exe, here or where it moves from, it asks to close
; it (Retry, Cancel); a silent install changes nothing then and ends with 2.
; A /D= folder is taken as written, with "/" for "\"; one that is not a
; full path (C:\... or \\server\share\...) ends the installer with 4.

!ifndef PROGRAM | UNINSTALLER | OUTFILE
  !error "define PROGRAM (the min_max.exe to install), UNINSTALLER and OUTFILE"
!endif

!include "product.nsh"

OutFile "${OUTFILE}"
${VERSION_KEY} "FileDescription" "${PRODUCT} installer"
${VERSION_KEY} "InternalName" "${PRODUCT}-setup"
${VERSION_KEY} "OriginalFilename" "${PRODUCT}-${VERSION}-setup.exe"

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

!include "WordFunc.nsh"

; NSIS's Welcome text without its line about system files and reboots,
; neither of which this installer touches.
!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION}. An installation of ${PRODUCT} already on this computer is replaced, or moved to the folder you choose.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!insertmacro MUI_PAGE_WELCOME
; Choosing the mode sets its folder; a /D= folder stands.
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE InstallModeLeave
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Var createdFolder  ; the outermost folder this installation makes, or ""
Var givenFolder  ; the /D= folder, or ""
; The installations already here, every user's and the current user's:
; their folders ("" for none), versions and the folders they made.
Var machineFolder
Var machineVersion
Var machineMade
Var userFolder
Var userVersion
Var userMade
; Of those, the one to move here ("" for none), its entry's root (HKLM or
; HKCU), and whether its files are in another folder than this one (1) or
; are replaced here (0).
Var moveFolder
Var moveRoot
Var moveFiles

; $INSTDIR as /D= gave it, with "\" for "/" and without a trailing "\";
; a folder that is not a full path ends the installer. (NSIS replaces a
; /D= path that it does not take for a full one with the default before
; .onInit, so this reads the command line as Windows keeps it: /D= comes
; last, and the rest of the line is the folder.)
Function TakeGivenFolder
  System::Call 'kernel32::GetCommandLineW() t .R1'
  ${WordFindS} $R1 " /D=" "E-1" $R1
  ${If} ${Errors}
    Return
  ${EndIf}
  StrCpy $R8 $R1
  ; "\" for "/", and no character that Windows refuses in a name.
  ; (Built in $R7: NSIS tidies $INSTDIR at each assignment.)
  StrCpy $R7 ""
  StrCpy $R5 0
  ${Do}
    StrCpy $R6 $R1 1 $R5
    ${IfThen} $R6 == "" ${|} ${Break} ${|}
    ${IfThen} $R6 == "/" ${|} StrCpy $R6 "\" ${|}
    ${If} $R6 == "*"
    ${OrIf} $R6 == "?"
    ${OrIf} $R6 == '"'
    ${OrIf} $R6 == "<"
    ${OrIf} $R6 == ">"
    ${OrIf} $R6 == "|"
      Goto bad
    ${EndIf}
    StrCpy $R7 "$R7$R6"
    IntOp $R5 $R5 + 1
  ${Loop}
  StrLen $R2 $R7
  StrCpy $R1 $R7 1 -1
  ${If} $R1 == "\"
  ${AndIf} $R2 > 3
    StrCpy $R7 $R7 -1
  ${EndIf}
  StrCpy $INSTDIR $R7
  ; A full path: C:\... or \\server\share\..., no ":" after the drive's.
  StrCpy $R1 $R7 3
  StrCpy $R2 $R7 2
  StrCpy $R3 $R7 1
  StrCpy $R4 $R7 "" 3
  ${WordFindS} $R4 ":" "E*" $R5
  ${IfNot} ${Errors}
    Goto bad
  ${EndIf}
  ${If} $R2 == "\\"
  ${OrIf} $R1 == "$R3:\"
    Return
  ${EndIf}
  bad:
  MessageBox MB_OK|MB_ICONSTOP "The folder $\"$R8$\" cannot be used: give a full path, such as C:\Apps\${PRODUCT}." /SD IDOK
  SetErrorLevel ${EXIT_BAD_FOLDER}
  Quit
FunctionEnd

; Asks (default No), and silently refuses, to replace a later version.
!macro RefuseLaterVersion VERSION_VAR FOLDER_VAR
  ${If} ${VERSION_VAR} != ""
    ${VersionCompare} ${VERSION_VAR} "${VERSION}" $R1
    ${If} $R1 = 1
      MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
        "${PRODUCT} ${VERSION_VAR}, a later version, is installed in ${FOLDER_VAR}.$\r$\n$\r$\nReplace it with the earlier ${VERSION}?" \
        /SD IDNO IDYES +3
      SetErrorLevel ${EXIT_REFUSED}
      Quit
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  ; The machine's entries in the 64-bit view, as the 64-bit program reads them.
  SetRegView 64
  Call TakeGivenFolder
  ; A /D= folder stands; the mode's default folder only fills an empty one.
  StrCpy $givenFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  Call InstallModeLeave

  ReadRegStr $machineFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $machineVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $machineMade HKLM "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  ReadRegStr $userFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $userVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $userMade HKCU "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  !insertmacro RefuseLaterVersion $machineVersion $machineFolder
  !insertmacro RefuseLaterVersion $userVersion $userFolder
  ; Moving every user's installation takes the rights to remove it.
  ${If} $machineFolder != ""
  ${AndIf} $MultiUser.Privileges != "Admin"
  ${AndIf} $MultiUser.Privileges != "Power"
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for every user of this computer, in $machineFolder. Installing it again takes an administrator." /SD IDOK
    SetErrorLevel ${EXIT_REFUSED}
    Quit
  ${EndIf}

  ${If} ${Silent}
    Call FindInstallationToMove
    Push $INSTDIR
    Call ProgramInUse
    ${If} $R0 = 0
    ${AndIf} $moveFiles = 1
      Push $moveFolder
      Call ProgramInUse
    ${EndIf}
    ${If} $R0 = 1
      SetErrorLevel ${EXIT_NOTHING_CHANGED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function InstallModeLeave
  StrCmp $givenFolder "" +2
  StrCpy $INSTDIR $givenFolder
FunctionEnd

; Which installation this one moves, for the mode and folder chosen: the
; other mode's, or this mode's in another folder. (An installation in this
; mode and folder is replaced in place.) There is at most one, since each
; installation moves the one before it.
Function FindInstallationToMove
  StrCpy $moveFolder ""
  StrCpy $moveRoot ""
  StrCpy $moveFiles 0
  ${If} $MultiUser.InstallMode == "AllUsers"
    ${If} $userFolder != ""
      StrCpy $moveFolder $userFolder
      StrCpy $moveRoot HKCU
    ${ElseIf} $machineFolder != ""
    ${AndIf} $machineFolder != $INSTDIR
      StrCpy $moveFolder $machineFolder
      StrCpy $moveRoot HKLM
    ${EndIf}
  ${Else}
    ${If} $machineFolder != ""
      StrCpy $moveFolder $machineFolder
      StrCpy $moveRoot HKLM
    ${ElseIf} $userFolder != ""
    ${AndIf} $userFolder != $INSTDIR
      StrCpy $moveFolder $userFolder
      StrCpy $moveRoot HKCU
    ${EndIf}
  ${EndIf}
  ${If} $moveFolder != ""
  ${AndIf} $moveFolder != $INSTDIR
    StrCpy $moveFiles 1
  ${EndIf}
FunctionEnd

; Asked when the folder is chosen, so that Cancel leaves the person on
; that page with nothing changed.
Function DirectoryLeave
  Call FindInstallationToMove
  ${If} $moveFolder != ""
    StrCpy $R1 "for every user"
    StrCmp $moveRoot HKLM +2
    StrCpy $R1 "for you alone"
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION \
      "${PRODUCT} is installed $R1 in $moveFolder. It will be moved: that installation is removed, and files of your own in its folder stay." \
      IDOK +2
    Abort
  ${EndIf}
  Push $INSTDIR
  Call AskToCloseProgram
  StrCmp $R0 0 +2
  Abort
  ${If} $moveFiles = 1
    Push $moveFolder
    Call AskToCloseProgram
    StrCmp $R0 0 +2
    Abort
  ${EndIf}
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

; Removes the installation found by FindInstallationToMove: its files and
; folders when they are elsewhere, its entry and shortcut when they are
; the other mode's (this mode's have just been written anew).
Function RemoveMovedInstallation
  ${If} $moveFolder == ""
    Return
  ${EndIf}
  ${If} $moveFiles = 1
    Delete "$moveFolder\${PROGRAM_FILE}"
    Delete "$moveFolder\${UNINSTALLER_FILE}"
    StrCpy $R8 $machineMade
    StrCmp $moveRoot HKLM +2
    StrCpy $R8 $userMade
    !insertmacro RemoveFolderAndMadeParents "$moveFolder" "$R8"
  ${EndIf}
  ${If} $moveRoot == "HKLM"
  ${AndIf} $MultiUser.InstallMode != "AllUsers"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    SetShellVarContext current
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${ElseIf} $moveRoot == "HKCU"
  ${AndIf} $MultiUser.InstallMode == "AllUsers"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    SetShellVarContext all
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
FunctionEnd

Section "${PRODUCT}"
  Call FindInstallationToMove
  ; The program may have been started since the folder was chosen.
  Push $INSTDIR
  Call AskToCloseProgram
  ${If} $R0 = 0
  ${AndIf} $moveFiles = 1
    Push $moveFolder
    Call AskToCloseProgram
  ${EndIf}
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
  ; Last, so that the earlier copy stays where this one could not be made.
  Call RemoveMovedInstallation
SectionEnd
