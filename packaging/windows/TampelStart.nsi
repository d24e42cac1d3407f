; SPDX-FileCopyrightText: 2026 The Tampel developers
; SPDX-License-Identifier: MIT

; TampelStart.exe, what the Start-menu shortcut "Тампел" starts: Tampel.exe
; reads and saves Tampel.dat in the folder it starts in, so this starts it in
; the Documents folder of whoever clicks the shortcut (as Windows resolves it,
; also when it has been moved, to OneDrive for instance), and first puts the
; sample list beside it there unless that user has a Tampel.dat already. It
; is built while the installer is (see NSIS.template.in) and shows nothing.
; makensis -DOUTFILE=TampelStart.exe [-DICON=Tampel.ico] TampelStart.nsi
Unicode true
Target amd64-unicode
SilentInstall silent
RequestExecutionLevel user
Name "Тампел"
OutFile "${OUTFILE}"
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
