; The Windows installer of vessmar, for makensis 3 (Debian's nsis):
;   makensis -DARCH=x86_64|i686 -DEXE=<vessmar.exe> -DOUTFILE=<setup.exe> -DVERSION=1.0.0.0 vessmar.nsi
; It installs the program for all users, adds "n över k" to the Start menu and registers
; an uninstaller in Apps & features. /S installs (and uninstall.exe /S removes) silently.
Unicode true
!if ${ARCH} == x86_64
    Target amd64-unicode
    !define PROGRAMS "$PROGRAMFILES64"
!else
    Target x86-unicode
    !define PROGRAMS "$PROGRAMFILES"
!endif

!define ID "se.vemtra.vessmar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ID}"
!define SHORTCUT "$SMPROGRAMS\n över k.lnk"

Name "n över k"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS}\vessmar"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "vessmar"
VIAddVersionKey /LANG=1033 "FileDescription" "vessmar setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Vemtra"
VIAddVersionKey /LANG=1033 "LegalCopyright" "© 2022 Vemtra"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetShellVarContext all
!if ${ARCH} == x86_64
    SetRegView 64
!endif
FunctionEnd

Function un.onInit
    SetShellVarContext all
!if ${ARCH} == x86_64
    SetRegView 64
!endif
FunctionEnd

Section "vessmar"
    SetOutPath "$INSTDIR"
    File "/oname=vessmar.exe" "${EXE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\vessmar.exe" "" "$INSTDIR\vessmar.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "n över k"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vemtra"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vessmar.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\vessmar.exe"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
