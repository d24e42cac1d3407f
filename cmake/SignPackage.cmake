# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# Run by CPack (see WindowsSigning.cmake): before packing, signs the
# programs in its staging folder, so that the installer and the ZIP hold
# signed programs; after, signs the installers it made (a ZIP has no
# signature). Only when TAMPEL_SIGN_CERTIFICATE is set.
if("$ENV{TAMPEL_SIGN_CERTIFICATE}" STREQUAL "")
    return()
endif()
set(files)
if(DEFINED CPACK_PACKAGE_FILES)
    foreach(package ${CPACK_PACKAGE_FILES})
        if(package MATCHES "\\.exe$")
            list(APPEND files ${package})
        endif()
    endforeach()
else()
    file(GLOB_RECURSE files ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe)
endif()
if(files)
    execute_process(COMMAND ${CPACK_TAMPEL_SIGN_TOOL} ${files} COMMAND_ERROR_IS_FATAL ANY)
endif()
