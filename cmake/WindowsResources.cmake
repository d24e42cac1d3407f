# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# What Explorer's Properties show of a Windows program and what Windows asks
# of it: a version resource (product "Тампел", the version, a description,
# the copyright) and an application manifest.

# Gives the Windows program `target` its version resource, with
# `description` as its file description, and the manifest: it runs with the
# user's rights (asInvoker), on Windows 10 and 11 (those Qt 6 runs on), aware
# of each monitor's DPI (PerMonitorV2, the awareness Qt 6 sets itself).
function(tampel_add_windows_resources target description)
    set(TAMPEL_FILE_DESCRIPTION "${description}")
    set(TAMPEL_FILE_NAME ${target}.exe)
    set(TAMPEL_INTERNAL_NAME ${target})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.manifest.in
        ${folder}/program.manifest @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/version.rc.in
        ${folder}/version.rc @ONLY)
    set_source_files_properties(${folder}/version.rc PROPERTIES
        OBJECT_DEPENDS ${folder}/program.manifest)
    target_sources(${target} PRIVATE ${folder}/version.rc)
endfunction()
