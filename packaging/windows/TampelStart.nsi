; SPDX-FileCopyrightText: 2026 The Tampel developers
; SPDX-License-Identifier: MIT

; TampelStart.exe, what the Start-menu shortcut "Тампел" starts: Tampel.exe
; reads and saves Tampel.dat in the folder it starts in, so this starts it in
; the Documents folder of whoever clicks the shortcut (as Windows resolves it,
; also when it has been moved, to OneDrive for instance), and first puts the
; sample list beside it there unless that user has a Tampel.dat already. It
; is built while the installer is (see NSIS.template.in) and shows nothing.
; makensis -DOUTFILE=TampelStart.exe -DVERSION=1.0 -DFILE_VERSION=1.0.0.0
;   -DVENDOR="The Tampel developers" [-DICON=Tampel.ico] TampelStart.nsi
Unicode true
Target amd64-unicode
SilentInstall silent
RequestExecutionLevel user
Name "Тампел"
OutFile "${OUTFILE}"
VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "Тампел"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${VENDOR}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${VENDOR}, MIT licence"
VIAddVersionKey /LANG=1049 "FileDescription" "Тампел в папке «Документы»"
!ifdef ICON
    Icon "${ICON}"
!endif

!include LogicLib.nsh

Section
    SetShellVarContext current
    ${IfNot} ${FileExists} "$DOCUMENTS\Tampel.dat"
        CreateDirectory "$DOCUMENTS"
        CopyFiles /SILENT /FILESONLY "$EXEDIR\Tampel.dat" "$DOCUMENTS"
    ${EndIf}
    ; Exec starts a program in the output folder.
    SetOutPath "$DOCUMENTS"
    Exec '"$EXEDIR\Tampel.exe"'
SectionEnd
