# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# The Windows packages signed when a certificate is given: CPack runs
# SignPackage.cmake before it packs the programs and again after it made the
# installer. Without TAMPEL_SIGN_CERTIFICATE in the environment of the
# package step (see tools/sign-windows), everything stays unsigned.
set(CPACK_TAMPEL_SIGN_TOOL ${PROJECT_SOURCE_DIR}/tools/sign-windows)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SignPackage.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SignPackage.cmake)
