; What the installer (min_max.nsi) and the uninstaller (uninstall.nsi)
; share: the product's names, its version information, its look, where its
; uninstall entry lives, and how a running min_max.exe is found.
;
; Defined by the build (packaging/windows/CMakeLists.txt), from the values
; the program's own version information is made from:
;   VERSION, PUBLISHER, COPYRIGHT  the product's version, publisher and copyright
;   ICON                           the program's icon as an .ico file

!ifndef VERSION | PUBLISHER | COPYRIGHT | ICON
  !error "define VERSION, PUBLISHER, COPYRIGHT and ICON"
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

Name "${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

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

; $R0 = 1 when min_max.exe in $INSTDIR is in use, else 0. Windows keeps a
; running program's file from being opened for writing (or deleted), so
; this finds the program whoever started it, in any session, and only the
; copy that the installation would replace: a copy of min_max.exe elsewhere
; does not count. Opening it to append changes nothing in it.
Function ProgramInUse
  StrCpy $R0 0
  IfFileExists "$INSTDIR\${PROGRAM_FILE}" 0 done
  ClearErrors
  FileOpen $R1 "$INSTDIR\${PROGRAM_FILE}" a
  IfErrors 0 close
  StrCpy $R0 1
  Goto done
  close:
  FileClose $R1
  done:
FunctionEnd

; Until min_max.exe in $INSTDIR is closed, asks to close it, with Retry and
; Cancel. $R0 = 0 once it is closed, 1 when the person chose Cancel; a
; silent run asks nothing and gives 1 at once.
Function AskToCloseProgram
  retry:
  Call ProgramInUse
  StrCmp $R0 0 done
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "${PRODUCT} is running from $INSTDIR.$\r$\n$\r$\nClose it, then choose Retry. Cancel leaves everything as it is." \
    /SD IDCANCEL IDRETRY retry
  StrCpy $R0 1
  done:
FunctionEnd
