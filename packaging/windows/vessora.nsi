; The Windows installer: a per-user install (no administrator rights asked)
; into %LOCALAPPDATA%\Programs\Vessora, with a Start-menu shortcut, an "open
; with" entry for Matroska files, "用 Vessora 提取" on their context menu and
; an uninstaller. The staging folder holds the program with LICENSE.txt and
; THIRD-PARTY.txt (scripts/package-windows.sh).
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
; The context-menu verb of the Matroska types, whatever program opens them.
!define VERBKEY "shell\VessoraExtract"

; "用 Vessora 提取" on the context menu of one kind of file, for this user.
; Explorer starts one process per selected file (up to 100 with the
; "Player" model); the program gathers those started together into one
; batch window.
!macro AddContextVerb EXT
  WriteRegStr HKCU "Software\Classes\SystemFileAssociations\${EXT}\${VERBKEY}" "" "用 Vessora 提取"
  WriteRegStr HKCU "Software\Classes\SystemFileAssociations\${EXT}\${VERBKEY}" "Icon" '"$INSTDIR\vessora.exe",0'
  WriteRegStr HKCU "Software\Classes\SystemFileAssociations\${EXT}\${VERBKEY}" "MultiSelectModel" "Player"
  WriteRegStr HKCU "Software\Classes\SystemFileAssociations\${EXT}\${VERBKEY}\command" "" '"$INSTDIR\vessora.exe" "%1"'
!macroend

; Takes the verb away, and each key on its way that is left empty (keys
; another program keeps something in stay).
!macro RemoveContextVerb EXT
  DeleteRegKey HKCU "Software\Classes\SystemFileAssociations\${EXT}\${VERBKEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\SystemFileAssociations\${EXT}\shell"
  DeleteRegKey /ifempty HKCU "Software\Classes\SystemFileAssociations\${EXT}"
!macroend

; The "open with" entry of one extension, and the keys it leaves empty.
!macro RemoveOpenWith EXT
  DeleteRegValue HKCU "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXT}"
!macroend

Name "$(ProductName) ${VERSION}"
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
; The installer speaks the user's display language when it is one of
; these, else the first.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"
!insertmacro MUI_LANGUAGE "English"
; The names the installer writes, in its language.
LangString ProductName ${LANG_SIMPCHINESE} "Vessora 汉化版"
LangString ProductName ${LANG_TRADCHINESE} "Vessora 漢化版"
LangString ProductName ${LANG_ENGLISH} "Vessora"
LangString FileTypeName ${LANG_SIMPCHINESE} "Matroska 文件"
LangString FileTypeName ${LANG_TRADCHINESE} "Matroska 檔案"
LangString FileTypeName ${LANG_ENGLISH} "Matroska file"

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
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "$(FileTypeName)"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\vessora.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vessora.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.mkv\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\.mka\OpenWithProgids" "${PROGID}" ""
  !insertmacro AddContextVerb ".mkv"
  !insertmacro AddContextVerb ".mka"
  !insertmacro AddContextVerb ".mks"
  !insertmacro AddContextVerb ".mk3d"
  !insertmacro AddContextVerb ".webm"

  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "$(ProductName)"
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
  !insertmacro RemoveOpenWith ".mkv"
  !insertmacro RemoveOpenWith ".mka"
  !insertmacro RemoveContextVerb ".mkv"
  !insertmacro RemoveContextVerb ".mka"
  !insertmacro RemoveContextVerb ".mks"
  !insertmacro RemoveContextVerb ".mk3d"
  !insertmacro RemoveContextVerb ".webm"
  DeleteRegKey /ifempty HKCU "Software\Classes\SystemFileAssociations"
  DeleteRegKey HKCU "${UNINSTKEY}"
  DeleteRegKey HKCU "Software\Vessora"
  ; Only what the installer put there goes; the user's settings file
  ; (vessora.ini) and any tools copied beside the program stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
