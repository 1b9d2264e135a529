; What the installer (min_max.nsi) and the uninstaller (uninstall.nsi)
; share: the product's names, its version information, its look, where its
; uninstall entry lives, and how a running min_max.exe is found.
;
; Defined by the build (packaging/windows/CMakeLists.txt), from the values
; the program's own version information is made from:
;   VERSION, PUBLISHER, COPYRIGHT  the product's version, publisher and copyright
;   ICON                           the program's icon as an .ico file
;   SIDEBAR                        the Welcome and Finish pages' picture (164 x 314 BMP)

!ifndef VERSION | PUBLISHER | COPYRIGHT | ICON | SIDEBAR
  !error "define VERSION, PUBLISHER, COPYRIGHT, ICON and SIDEBAR"
!endif

Unicode true
; 64-bit Windows, and Wine without its 32-bit half, run it without WOW64.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "min_max"
!define PROGRAM_FILE "min_max.exe"
!define UNINSTALLER_FILE "uninstall.exe"
; Under HKLM for an installation for every user, under HKCU for one user.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The outermost folder that the installation made for itself (for a /D=
; path whose parents did not exist yet), which the uninstaller removes,
; with the folders between, once they are empty. Absent when the
; installation folder was there before.
!define CREATED_FOLDER_VALUE "CreatedFolder"
; What a silent run that changed nothing ends with (as NSIS's own "aborted").
!define EXIT_NOTHING_CHANGED 2
; What a run ends with that another installation stands in the way of: a
; later version, or every user's when the user is not an administrator.
!define EXIT_REFUSED 3
; What the installer ends with for a /D= folder it cannot use.
!define EXIT_BAD_FOLDER 4

Name "${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow

; The version information in a Polish block (0415, Unicode), as the
; program's own: each program adds FileDescription, InternalName and
; OriginalFilename with VERSION_KEY.
!define LANG_POLISH_BLOCK 1045
!define VERSION_KEY "VIAddVersionKey /LANG=${LANG_POLISH_BLOCK}"
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
${VERSION_KEY} "ProductName" "${PRODUCT}"
${VERSION_KEY} "CompanyName" "${PUBLISHER}"
${VERSION_KEY} "LegalCopyright" "${COPYRIGHT}"
${VERSION_KEY} "FileVersion" "${VERSION}"
${VERSION_KEY} "ProductVersion" "${VERSION}"

; Sharp at every density, as the program: per-monitor aware (V2 where
; Windows has it), common controls 6, Windows 10 and 11.
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,PerMonitor"
ManifestSupportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}

!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
; The uninstaller's icon too, although neither program has an uninstaller
; of NSIS's own: makensis gives each of the installer's icon images room
; for the uninstaller's image of the same rank as well (NSIS's default
; uninstaller icon otherwise, whose seven images are larger than some of
; ours), so an image would be padded with zeros, and extra blank images
; would be left over. With the same icon every image is the picture's
; bytes exactly.
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The program's picture rather than NSIS's own.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDEBAR}"

; $R0 = 1 when min_max.exe in the folder on the stack (popped) is in use,
; else 0. Windows keeps a running program's file from being opened for
; writing (or deleted), so this finds the program whoever started it, in
; any session, and only the copy that would be replaced or removed: a copy
; of min_max.exe elsewhere does not count. Opening it to append changes
; nothing in it.
Function ProgramInUse
  Exch $R2
  StrCpy $R0 0
  IfFileExists "$R2\${PROGRAM_FILE}" 0 done
  ClearErrors
  FileOpen $R1 "$R2\${PROGRAM_FILE}" a
  IfErrors 0 close
  StrCpy $R0 1
  Goto done
  close:
  FileClose $R1
  done:
  Pop $R2
FunctionEnd

; Until min_max.exe in the folder on the stack (popped) is closed, asks to
; close it, with Retry and Cancel. $R0 = 0 once it is closed, 1 when the
; person chose Cancel; a silent run asks nothing and gives 1 at once.
Function AskToCloseProgram
  Exch $R3
  retry:
  Push $R3
  Call ProgramInUse
  StrCmp $R0 0 done
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "${PRODUCT} is running from $R3.$\r$\n$\r$\nClose it, then choose Retry. Cancel leaves everything as it is." \
    /SD IDCANCEL IDRETRY retry
  StrCpy $R0 1
  done:
  Pop $R3
FunctionEnd

; Removes FOLDER once it is empty, then the parents that the installation
; made for it (MADE, the outermost, from its CreatedFolder value), inside
; out, while they are empty: only folders that hold FOLDER (MADE's path
; and a "\" begin FOLDER's). Never a folder with anything in it.
!macro RemoveFolderAndMadeParents FOLDER MADE
  Push "${MADE}"
  Push "${FOLDER}"
  Call RemoveFolderAndMadeParents
!macroend
Function RemoveFolderAndMadeParents
  Exch $R4  ; the folder
  Exch
  Exch $R3  ; the outermost folder made for it
  Push $R5
  Push $R6
  Push $R7
  RMDir "$R4"
  StrLen $R5 $R3
  StrCpy $R6 $R4 $R5
  StrCpy $R7 $R4 1 $R5
  ${If} $R5 > 0
  ${AndIf} $R6 == $R3
  ${AndIf} $R7 == "\"
    StrCpy $R6 $R4
    ${DoWhile} $R6 != $R3
      ${GetParent} $R6 $R6
      ${IfThen} $R6 == "" ${|} ${Break} ${|}
      RMDir "$R6"
    ${Loop}
  ${EndIf}
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R3
  Pop $R4
FunctionEnd
