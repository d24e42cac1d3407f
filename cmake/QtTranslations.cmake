# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# Qt's own translations for a Windows program, which loads them from the
# "translations" folder beside it: Qt Base's catalogue in every language
# (the texts of Qt Widgets and Qt Print Support), taken from the build
# machine's Debian package qt6-translations-l10n, whose files are the same
# for every system.
set(TAMPEL_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "Folder of Qt's translation catalogues (qtbase_<language>.qm)")
file(GLOB TAMPEL_QT_TRANSLATIONS ${TAMPEL_QT_TRANSLATIONS_DIR}/qtbase_*.qm)
if(NOT TAMPEL_QT_TRANSLATIONS)
    message(FATAL_ERROR "No qtbase_*.qm in ${TAMPEL_QT_TRANSLATIONS_DIR}: "
                        "install qt6-translations-l10n")
endif()

# Copies the translations into the "translations" folder beside `target`
# after each link.
function(tampel_copy_qt_translations target)
    set(folder $<TARGET_FILE_DIR:${target}>/translations)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAMPEL_QT_TRANSLATIONS} ${folder}
        VERBATIM)
endfunction()
