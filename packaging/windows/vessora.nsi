; The Windows installer: a per-user install (no administrator rights asked)
; into %LOCALAPPDATA%\Programs\Vessora, with a Start-menu shortcut, an "open
; with" entry for Matroska files and an uninstaller. The staging folder holds
; the program with LICENSE.txt and THIRD-PARTY.txt (scripts/package-windows.sh).
;
; makensis -DVERSION=<x.y.z> -DFILEVERSION=<x.y.z.w> \
;          -DSTAGING=<folder with the files> -DICON=<.ico> \
;          -DUNINSTALL_LIST=<the Delete/RMDir lines for those files> \
;          -DOUTFILE=<installer.exe> vessora.nsi
; A 64-bit installer for the 64-bit program: it also runs where 32-bit
; programs cannot.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define APPNAME "Vessora"
!define PROGID "Vessora.Matroska"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vessora"
!define APPKEY "Software\Classes\Applications\vessora.exe"

Name "Vessora 汉化版 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vessora"
InstallDirRegKey HKCU "Software\Vessora" "InstallDir"
VIProductVersion "${FILEVERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "Vessora"
VIAddVersionKey /LANG=2052 "FileDescription" "Vessora 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright (C) 2026 The Vessora contributors; GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vessora.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "Vessora" SecMain
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGING}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "Software\Vessora" "InstallDir" "$INSTDIR"

  CreateShortCut "$SMPROGRAMS\Vessora.lnk" "$INSTDIR\vessora.exe" "" "$INSTDIR\vessora.exe" 0

  ; "Open with": the program is offered for .mkv and .mka files without
  ; taking over their default program.
  WriteRegStr HKCU "${APPKEY}" "FriendlyAppName" "Vessora"
  WriteRegStr HKCU "${APPKEY}\shell\open\command" "" '"$INSTDIR\vessora.exe" "%1"'
  WriteRegStr HKCU "${APPKEY}\SupportedTypes" ".mkv" ""
  WriteRegStr HKCU "${APPKEY}\SupportedTypes" ".mka" ""
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Matroska 文件"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\vessora.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vessora.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.mkv\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\.mka\OpenWithProgids" "${PROGID}" ""

  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "Vessora 汉化版"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "Vessora"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" '"$INSTDIR\vessora.exe",0'
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTKEY}" "EstimatedSize" $0
  ; Tells Explorer that file associations changed.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vessora.lnk"
  DeleteRegKey HKCU "${APPKEY}"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.mkv\OpenWithProgids" "${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.mka\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKCU "${UNINSTKEY}"
  DeleteRegKey HKCU "Software\Vessora"
  ; Only what the installer put there goes; the user's settings file
  ; (vessora.ini) and any tools copied beside the program stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
